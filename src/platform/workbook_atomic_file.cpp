#include "platform/workbook_atomic_file.h"

#include <random>
#include <string>

#include "platform/workbook_file_error.h"

namespace vlrs {

namespace {

std::string RandomTag() {
  std::random_device device;
  std::uniform_int_distribution<unsigned> hex(0, 15);
  std::string tag;
  for (int i = 0; i < 8; ++i) tag.push_back("0123456789abcdef"[hex(device)]);
  return tag;
}

}  // namespace

AtomicFileReplacement::AtomicFileReplacement(std::filesystem::path target) : target_(std::move(target)) {
  std::filesystem::path folder = target_.parent_path();
  const std::string name = "." + target_.filename().string() + "." + RandomTag() + ".tmp";
  temporary_ = folder.empty() ? std::filesystem::path(name) : folder / name;
}

AtomicFileReplacement::~AtomicFileReplacement() {
  if (!done_) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
  }
}

void AtomicFileReplacement::commit() {
  done_ = true;
  std::error_code ec;
  const auto old = std::filesystem::status(target_, ec);
  if (!ec && std::filesystem::exists(old)) {
    std::filesystem::permissions(temporary_, old.permissions(), ec);
  }
  std::filesystem::rename(temporary_, target_, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    throw FileSaveError(target_, "the file cannot be replaced (" + ec.message() + ")");
  }
}

}  // namespace vlrs
