// Unpacking a part ahead of its parser: the bytes come out whole and in order, an error comes out
// where the stream threw it, a reader that stops early never waits on the unpacking thread, and a
// parse reads the same as one that unpacks on its own thread.
#include "platform/inflate_ahead.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "base/runtime_error.h"
#include "platform/xlsx_xml.h"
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

// Every event of a part, and how its read ended.
class EventText : public XmlContentHandler {
 public:
  void startElement(std::string_view name, const XmlAttributes& attributes) override {
    log += "<" + std::string(name);
    attributes.forEach(
        [&](std::string_view n, std::string_view v) { log += " " + std::string(n) + "=" + std::string(v); });
    log += ">";
  }
  void endElement(std::string_view name) override { log += "</" + std::string(name) + ">"; }
  void characters(std::string_view text) override { log += text; }
  std::string log;
};

std::string PartEvents(const ZipArchive& archive, std::size_t chunkBytes) {
  ZipEntryStream stream = archive.open("part.xml");
  EventText events;
  XmlParseOptions options;
  options.chunkBytes = chunkBytes;
  try {
    ParseXmlPart(stream, events, "a.zip", options);
  } catch (const RuntimeError& e) {
    events.log += "\n" + std::string(e.what());
  }
  return events.log;
}

// A part no larger than a few chunks is unpacked on the parser's own thread, a larger one ahead of
// it: the handler sees the same either way, up to the same error in a damaged part.
TEST_F(InflateAheadTest, APartParsesTheSameUnpackedHereOrAhead) {
  const std::string part = "<part>" + part_.substr(0, part_.rfind("</c>") + 4) + "</part>";
  const auto whole = WriteZip(dir_.path() / "whole.zip", part);
  const auto damaged = WriteZip(dir_.path() / "damaged.zip", part);
  {
    std::fstream bytes(damaged, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(static_cast<std::streamoff>(std::filesystem::file_size(damaged) / 2));
    bytes.write("\xff\x00\xff\x00\xff\x00\xff\x00", 8);
  }
  for (const auto& file : {whole, damaged}) {
    SCOPED_TRACE(file.filename().string());
    const auto archive = ZipArchive::Open(file);
    const std::string here = PartEvents(archive, std::size_t{1} << 18);  // 300 kB: four chunks or fewer
    EXPECT_EQ(here.find("\n") == std::string::npos, file == whole);
    for (const std::size_t chunkBytes : {std::size_t{4096}, std::size_t{1000}, std::size_t{77}}) {
      EXPECT_EQ(PartEvents(archive, chunkBytes), here) << chunkBytes;
    }
  }
}

}  // namespace
}  // namespace vlrs
