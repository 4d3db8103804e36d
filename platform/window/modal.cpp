/*
 * Keeps the input handlers of open modal surfaces as a stack, and prepared answers as one queue
 * per kind, both in a single state behind a mutex. Input is offered to the last handler pushed and
 * to no other, while the id from the push lets a handler be removed from anywhere in the stack.
 */
#include "platform/window/modal.h"

#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace plat {

namespace {

struct ModalState {
  std::mutex mu;
  std::vector<std::pair<int32_t, ModalInput>> inputs;
  // Not reset by ClearAnswers, so popping an id from before a clear cannot remove a newer handler.
  int32_t next = 1;
  std::map<AnswerKind, std::deque<int32_t>> answers;
};

ModalState& M() {
  static ModalState* m = new ModalState;
  return *m;
}

}  // namespace

int32_t PushModalInput(ModalInput in) {
  std::lock_guard<std::mutex> l(M().mu);
  int32_t id = M().next++;
  M().inputs.emplace_back(id, std::move(in));
  return id;
}

void PopModalInput(int32_t id) {
  std::lock_guard<std::mutex> l(M().mu);
  auto& v = M().inputs;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == id) {
      v.erase(it);
      return;
    }
}

bool OfferModalInput(uint32_t message, int32_t a, int32_t b) {
  ModalInput top;
  {
    std::lock_guard<std::mutex> l(M().mu);
    if (M().inputs.empty()) return false;
    // Copied so that it runs unlocked: the mutex is not recursive, and a handler that pops itself
    // would deadlock.
    top = M().inputs.back().second;
  }
  return top(message, a, b);
}

void QueueAnswer(AnswerKind kind, int32_t answer) {
  std::lock_guard<std::mutex> l(M().mu);
  M().answers[kind].push_back(answer);
}

std::optional<int32_t> TakeAnswer(AnswerKind kind) {
  std::lock_guard<std::mutex> l(M().mu);
  auto& q = M().answers[kind];
  if (q.empty()) return std::nullopt;
  int32_t a = q.front();
  q.pop_front();
  return a;
}

void ClearAnswers() {
  std::lock_guard<std::mutex> l(M().mu);
  M().answers.clear();
  M().inputs.clear();
}

}  // namespace plat
