// Unpacking a part ahead of its parser: the bytes come out whole and in order, an error comes out
// where the stream threw it, and a reader that stops early never waits on the unpacking thread.
#include "platform/inflate_ahead.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "base/runtime_error.h"
#include "platform/zip_archive.h"
#include "support/temp_dir.h"

namespace vlrs {
namespace {

// Text that deflates a little, so a part spans many chunks and many inflate calls.
std::string PartText(std::size_t bytes) {
  std::mt19937 random(20);
  std::string text;
  while (text.size() < bytes) text += "<c r=\"A" + std::to_string(random() % 100000) + "\"><v>1</v></c>";
  text.resize(bytes);
  return text;
}

std::filesystem::path WriteZip(const std::filesystem::path& file, const std::string& part) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create " + file.string());
  zip_source_t* source = zip_source_buffer(archive, part.data(), part.size(), 0);
  if (source == nullptr || zip_file_add(archive, "part.xml", source, ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(source);
    zip_discard(archive);
    throw std::runtime_error("cannot add the part");
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + file.string());
  return file;
}

class InflateAheadTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  const std::string part_ = PartText(300000);
};

TEST_F(InflateAheadTest, ChunksJoinToThePartAndTheEndStays) {
  const auto archive = ZipArchive::Open(WriteZip(dir_.path() / "a.zip", part_));
  ZipEntryStream stream = archive.open("part.xml");
  InflateAhead chunks(stream, 4096, 3);
  std::string joined;
  std::size_t count = 0;
  for (std::string_view chunk = chunks.next(); !chunk.empty(); chunk = chunks.next()) {
    EXPECT_LE(chunk.size(), 4096u);
    joined += chunk;
    ++count;
  }
  EXPECT_EQ(joined, part_);
  EXPECT_GT(count, 70u);
  EXPECT_TRUE(chunks.next().empty());
}

TEST_F(InflateAheadTest, AReaderThatStopsEarlyDoesNotWait) {
  const auto archive = ZipArchive::Open(WriteZip(dir_.path() / "a.zip", part_));
  for (const std::size_t taken : {0, 1, 5}) {
    ZipEntryStream stream = archive.open("part.xml");
    InflateAhead chunks(stream, 1024, 2);
    for (std::size_t i = 0; i < taken; ++i)
      EXPECT_EQ(chunks.next(), std::string_view(part_).substr(i * 1024, 1024));
  }
}

TEST_F(InflateAheadTest, DamagedDataComesOutAsTheStreamsError) {
  const auto file = WriteZip(dir_.path() / "a.zip", part_);
  {
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) / 2));
    bytes.write("\xff\x00\xff\x00\xff\x00\xff\x00", 8);
  }
  const auto archive = ZipArchive::Open(file);
  ZipEntryStream stream = archive.open("part.xml");
  InflateAhead chunks(stream, 8192, 4);
  std::size_t delivered = 0;
  EXPECT_THROW(
      {
        for (std::string_view chunk = chunks.next(); !chunk.empty(); chunk = chunks.next())
          delivered += chunk.size();
      },
      RuntimeError);
  EXPECT_LT(delivered, part_.size());
}

}  // namespace
}  // namespace vlrs
