#include "support/zip_parts.h"

#include <zip.h>

#include <cstdio>
#include <cstdlib>

namespace vlrs::fuzz {

namespace {

[[noreturn]] void SetUpFailed(const char* what) {
  std::fprintf(stderr, "fuzz set-up: %s\n", what);
  std::abort();
}

}  // namespace

void WriteZip(const std::filesystem::path& file, const ZipParts& parts) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) SetUpFailed("zip_open");
  for (const auto& [name, bytes] : parts) {
    // The buffers outlive zip_close, which is when libzip reads them.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr) SetUpFailed("zip_source_buffer");
    const zip_int64_t index =
        zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      continue;  // a name libzip refuses (empty): the archive goes without it
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) SetUpFailed("zip_close");
}

}  // namespace vlrs::fuzz
