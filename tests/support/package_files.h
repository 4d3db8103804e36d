#pragma once
// What the tests' package builders share: a scratch path in the tests'
// temporary folder, one deflated zip item, and a written package read back
// as bytes (the file removed).
#include <minizip/zip.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// TEST_TMPDIR (or /tmp) + prefix + process id + a serial + name.
inline std::string TestPackagePath(const std::string& prefix, const std::string& name) {
  static int serial = 0;
  const char* dir = std::getenv("TEST_TMPDIR");
  std::string d = dir && *dir ? dir : "/tmp";
  if (d.back() != '/') d += '/';
  return d + prefix + std::to_string(getpid()) + "_" + std::to_string(serial++) + "_" + name;
}

inline void AddPackageItem(zipFile z, const std::string& name, const std::string& data) {
  zip_fileinfo info = {};
  zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
  if (!data.empty()) zipWriteInFileInZip(z, data.data(), unsigned(data.size()));
  zipCloseFileInZip(z);
}

inline std::vector<uint8_t> ReadPackageAndRemove(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::remove(path.c_str());
  return out;
}
