#pragma once
// Writes frames as PNG files on a thread of its own, so that the engine draws
// the next page while the last one is compressed (compression is about a
// third of a run's time at large sizes). A few frames wait at most; Put
// blocks while they do.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FrameWriter {
 public:
  FrameWriter();
  ~FrameWriter();  // writes what waits
  FrameWriter(const FrameWriter&) = delete;
  FrameWriter& operator=(const FrameWriter&) = delete;

  void Put(std::string path, int32_t width, int32_t height, std::vector<uint16_t> pixels);
  // Waits until every frame put is written; false when any could not be.
  bool Finish();

 private:
  struct Frame {
    std::string path;
    int32_t width, height;
    std::vector<uint16_t> pixels;
  };
  void Run();

  static constexpr size_t kWaiting = 2;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Frame> frames_;
  bool writing_ = false;  // the thread holds a frame
  bool stop_ = false;
  bool failed_ = false;
  std::thread thread_;
};
