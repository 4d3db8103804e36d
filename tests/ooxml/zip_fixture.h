#pragma once
// Builds small zip archives for the tests with minizip's writer: items by
// name, stored or deflated, optionally encrypted, or raw deflate data with
// whatever sizes a test wants the directory to claim.
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ZipFixture {
 public:
  ZipFixture() {
    static int serial = 0;
    path_ = ::testing::TempDir() + "/pl_ooxml_" + std::to_string(getpid()) + "_" + std::to_string(serial++) + ".zip";
    zip_ = zipOpen64(path_.c_str(), APPEND_STATUS_CREATE);
  }
  ~ZipFixture() {
    Finish();
    std::remove(path_.c_str());
  }
  ZipFixture(const ZipFixture&) = delete;
  ZipFixture& operator=(const ZipFixture&) = delete;

  // method 0 stored, 8 deflated.
  ZipFixture& Add(const std::string& name, const std::string& data, int method = Z_DEFLATED,
                  const char* password = nullptr) {
    zip_fileinfo info = {};
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
    zipOpenNewFileInZip3_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                            method ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                            password, crc, 0);
    if (!data.empty()) zipWriteInFileInZip(zip_, data.data(), unsigned(data.size()));
    zipCloseFileInZip(zip_);
    return *this;
  }

  // data deflated here; the directory claims claimedSize and the data's
  // CRC. keepBytes, when given, keeps only that many bytes of the deflate
  // stream (an item cut short).
  ZipFixture& AddClaiming(const std::string& name, const std::string& data, uint64_t claimedSize,
                          size_t keepBytes = std::string::npos) {
    std::string raw = RawDeflate(data).substr(0, keepBytes);
    zip_fileinfo info = {};
    zipOpenNewFileInZip3_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0);
    zipWriteInFileInZip(zip_, raw.data(), unsigned(raw.size()));
    zipCloseFileInZipRaw64(zip_, claimedSize,
                           crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    return *this;
  }

  const std::string& Path() {
    Finish();
    return path_;
  }
  std::vector<uint8_t> Bytes() {
    Finish();
    std::ifstream in(path_, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  static std::string RawDeflate(const std::string& data) {
    z_stream z = {};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, uLong(data.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
  }

 private:
  void Finish() {
    if (zip_) zipClose(zip_, nullptr);
    zip_ = nullptr;
  }
  std::string path_;
  zipFile zip_ = nullptr;
};
