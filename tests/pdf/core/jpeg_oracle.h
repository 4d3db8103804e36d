#pragma once
// libjpeg as the reference for the DCT filter's tests: encodes synthetic
// pictures (baseline, progressive, restarts, CMYK) and decodes JPEG data
// with plain replication upsampling and the integer IDCT, so that only the
// IDCT rounding differs from the filter's own samples.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct JpegErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

inline void JpegOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrorExit*>(info->err)->jump, 1);
}

struct JpegPicture {
  int width = 0, height = 0, components = 0;
  std::vector<uint8_t> samples;
};

// Decodes to the components as stored, YCbCr turned to RGB and YCCK to
// CMYK; false when libjpeg refuses the data.
inline bool JpegReferenceDecode(const std::string& data, JpegPicture* out) {
  jpeg_decompress_struct info;
  JpegErrorExit error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegOnError;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  jpeg_read_header(&info, TRUE);
  switch (info.jpeg_color_space) {
    case JCS_YCbCr: info.out_color_space = JCS_RGB; break;
    case JCS_YCCK: info.out_color_space = JCS_CMYK; break;
    default: info.out_color_space = info.jpeg_color_space; break;
  }
  info.do_fancy_upsampling = FALSE;
  info.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&info);
  out->width = int(info.output_width);
  out->height = int(info.output_height);
  out->components = info.output_components;
  size_t stride = size_t(out->width) * out->components;
  out->samples.assign(stride * out->height, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->samples.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

struct JpegEncodeOptions {
  int components = 3;  // 1 grey, 3 RGB (stored as YCbCr), 4 CMYK (stored as YCCK)
  int quality = 85;
  bool progressive = false;
  int restartRows = 0;
  int hSampling = 2, vSampling = 2;  // of the first component
};

// Encodes a width x height picture of samples (components per pixel).
inline std::string JpegEncode(const std::vector<uint8_t>& samples, int width, int height,
                              const JpegEncodeOptions& o) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = o.components;
  info.in_color_space = o.components == 1 ? JCS_GRAYSCALE : o.components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  if (o.components == 4) jpeg_set_colorspace(&info, JCS_YCCK);
  jpeg_set_quality(&info, o.quality, TRUE);
  if (o.components > 1) {
    info.comp_info[0].h_samp_factor = o.hSampling;
    info.comp_info[0].v_samp_factor = o.vSampling;
  }
  if (o.progressive) jpeg_simple_progression(&info);
  info.restart_in_rows = o.restartRows;
  jpeg_start_compress(&info, TRUE);
  size_t stride = size_t(width) * o.components;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

// The offset of the first marker 0xFF, marker after the start of image.
inline size_t FindMarker(const std::string& jpeg, int marker) {
  for (size_t i = 2; i + 1 < jpeg.size(); i++)
    if (uint8_t(jpeg[i]) == 0xFF && uint8_t(jpeg[i + 1]) == marker) return i;
  return std::string::npos;
}
