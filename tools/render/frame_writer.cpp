/*
 * Passes frames from the caller to a writing thread through a queue guarded by one mutex. Put,
 * Finish and Run wait on the same condition variable for different states, so each change is
 * announced with notify_all.
 */
#include "frame_writer.h"

#include <cstdio>

#include "png_frame.h"

FrameWriter::FrameWriter() : thread_([this] { Run(); }) {}

FrameWriter::~FrameWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void FrameWriter::Put(std::string path, int32_t width, int32_t height, std::vector<uint16_t> pixels) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return frames_.size() < kWaiting; });
  frames_.push_back(Frame{std::move(path), width, height, std::move(pixels)});
  changed_.notify_all();
}

bool FrameWriter::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return frames_.empty() && !writing_; });
  return !failed_;
}

void FrameWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !frames_.empty(); });
    // An empty queue here means stop_ is set, so frames still waiting are written before the
    // thread ends.
    if (frames_.empty()) return;
    Frame f = std::move(frames_.front());
    frames_.pop_front();
    writing_ = true;
    changed_.notify_all();
    // Unlocked during the slow write so that Put can queue meanwhile; writing_ keeps Finish
    // waiting even when the queue is empty.
    lock.unlock();
    bool written = WritePng(f.path, f.width, f.height, f.pixels);
    if (!written) std::fprintf(stderr, "cannot write %s\n", f.path.c_str());
    lock.lock();
    writing_ = false;
    failed_ = failed_ || !written;
    changed_.notify_all();
  }
}
