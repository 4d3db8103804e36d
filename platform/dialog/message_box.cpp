#include "platform/dialog/message_box.h"

#include "platform/gdi/device_context.h"
#include "platform/window/modal.h"
#include "platform/window/window.h"
#include "platform/window/window_driver.h"

namespace plat {

namespace {

constexpr Colour kBoxBack = Rgb(250, 250, 250);
constexpr Colour kCaptionBack = Rgb(16, 32, 96);
constexpr Colour kCaptionText = Rgb(255, 255, 255);
constexpr Colour kBoxText = Rgb(0, 0, 0);
constexpr int32_t kMarginPercent = 5;
constexpr int32_t kCaptionRows = 1;
constexpr int32_t kBodyRows = 3;

void DrawBox(Surface* s, const Text& caption, const Text& text, bool yesNo) {
  Dc dc;
  dc.target = std::shared_ptr<Surface>(s, [](Surface*) {});
  dc.clip = s->Bounds();
  int32_t line = TextHeight(&dc) + 4;
  int32_t margin = s->width * kMarginPercent / 100;
  int32_t h = line * (kCaptionRows + kBodyRows + 1);
  Rect box{margin, (s->height - h) / 2, s->width - margin, (s->height - h) / 2 + h};
  FillRect(&dc, box, kBoxBack);
  FillRect(&dc, Rect{box.left, box.top, box.right, box.top + line}, kCaptionBack);
  SetTransparentText(&dc, true);
  SetTextColour(&dc, kCaptionText);
  DrawText(&dc, caption, Rect{box.left + 4, box.top, box.right, box.top + line}, kTextVCenter | kTextSingleLine);
  SetTextColour(&dc, kBoxText);
  // The text's own line breaks become rows.
  int32_t y = box.top + line * 2;
  Text row;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'\n') {
      DrawText(&dc, row, Rect{box.left, y, box.right, y + line}, kTextCenter | kTextSingleLine);
      y += line;
      row.clear();
    } else {
      row += text[i];
    }
  }
  DrawText(&dc, yesNo ? u"Yes    No" : u"OK", Rect{box.left, box.bottom - line, box.right, box.bottom},
           kTextCenter | kTextSingleLine);
  SetPen(&dc, kPenSolid, 1, kBoxText);
  MoveTo(&dc, box.left, box.top);
  LineTo(&dc, box.right - 1, box.top);
  LineTo(&dc, box.right - 1, box.bottom - 1);
  LineTo(&dc, box.left, box.bottom - 1);
  LineTo(&dc, box.left, box.top);
}

std::string AnswerName(int32_t a) {
  switch (a) {
    case kAnswerOk: return "ok";
    case kAnswerCancel: return "cancel";
    case kAnswerYes: return "yes";
    case kAnswerNo: return "no";
  }
  return std::to_string(a);
}

}  // namespace

int32_t MessageBox(WindowId, const Text& text, const Text& caption, uint32_t style) {
  bool yesNo = (style & 0xF) == kBoxYesNo;
  std::string flat = Utf8FromText(text);
  for (char& c : flat)
    if (c == '\n') c = ' ';
  while (!flat.empty() && flat.back() == ' ') flat.pop_back();
  Log("box " + Utf8FromText(caption) + ": " + flat);
  int32_t answer = 0;
  auto take = [&](int32_t a) {
    // A yes/no box knows only yes and no; any other answer is its no.
    if (yesNo) answer = a == kAnswerYes ? kAnswerYes : kAnswerNo;
    else answer = kAnswerOk;
  };
  int32_t overlay = PushOverlay([&](Surface* s) { DrawBox(s, caption, text, yesNo); });
  // The release of the press that opened it is not a pick.
  bool pressed = false;
  int32_t input = PushModalInput([&](uint32_t msg, int32_t a, int32_t b) {
    if (msg == kMsgKeyDown) {
      if (a == kKeyReturn || a == 'Y') take(kAnswerYes);
      if (a == kKeyEscape || a == kKeyBack || a == 'N') take(kAnswerNo);
    } else if (msg == kMsgLButtonDown) {
      pressed = true;
    } else if (msg == kMsgLButtonUp && pressed) {
      (void)b;
      take(a < ScreenSurface().width / 2 ? kAnswerYes : kAnswerNo);
    }
    return true;
  });
  RunModalLoop([&] {
    if (answer) return true;
    if (auto a = TakeAnswer(AnswerKind::kBox)) take(*a);
    else if (InputEnded()) take(kAnswerNo);
    return answer != 0;
  });
  PopModalInput(input);
  PopOverlay(overlay);
  InvalidateAll();
  if (!answer) answer = yesNo ? kAnswerNo : kAnswerOk;  // the program quit under the box
  Log("box answer " + AnswerName(answer));
  return answer;
}

}  // namespace plat
