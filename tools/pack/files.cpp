/*
 * Loads whole files into memory and compares them byte for byte before anything is replaced. Both
 * writers report success without touching the target when the bytes already match.
 */
#include "files.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace pack {

bool readFile(const fs::path& path, Bytes* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool writeIfChanged(const fs::path& path, const Bytes& bytes) {
  Bytes existing;
  if (readFile(path, &existing) && existing == bytes) return true;
  // Written beside the target and renamed, so a reader never sees half a file.
  const fs::path temporary = path.parent_path() / (".partial-" + path.filename().string());
  {
    // The block ends the stream before the rename, so buffered bytes go out while the file still
    // has its temporary name.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code failed;
  fs::rename(temporary, path, failed);
  return !failed;
}

bool replaceIfChanged(const fs::path& temporary, const fs::path& target) {
  Bytes fresh, existing;
  std::error_code ignored;
  if (!readFile(temporary, &fresh)) return false;
  // An equal target keeps its timestamp, and the temporary file is discarded.
  if (readFile(target, &existing) && existing == fresh) {
    fs::remove(temporary, ignored);
    return true;
  }
  // Here the error code does decide the result.
  fs::rename(temporary, target, ignored);
  return !ignored;
}

}  // namespace pack
