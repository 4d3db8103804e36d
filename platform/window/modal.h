#pragma once
// Modal boxes, menus and dialogs take the input while they are open, and
// take their answers from the test hook when it has one queued.
#include <cstdint>
#include <functional>
#include <optional>

namespace plat {

// Gets keys (kMsgKeyDown/kMsgKeyUp, key) and pointer messages (x, y) before
// the windows do; true when taken.
using ModalInput = std::function<bool(uint32_t message, int32_t a, int32_t b)>;
int32_t PushModalInput(ModalInput in);
void PopModalInput(int32_t id);
bool OfferModalInput(uint32_t message, int32_t a, int32_t b);

enum class AnswerKind { kBox, kMenu, kDialog };
// Queued answers, oldest first, one queue per kind.
void QueueAnswer(AnswerKind kind, int32_t answer);
std::optional<int32_t> TakeAnswer(AnswerKind kind);
void ClearAnswers();

}  // namespace plat
