#pragma once
// The insertion point: a node of the document tree and a cell index in it,
// the frame that holds the node, an optional second position, and the
// character format that inserted text takes. The engine owns one; node
// operations keep it on the same character while cells move.
#include <cstdint>

class DocEngine;
class DocFrame;
class DocNode;
class DocView;
struct CharFormat;

enum : uint8_t {
  kCursorNone = 0,
  kCursorPosition = 1,
  kCursorTwoPositions = 2,
  kCursorKeepMode = 255,
};

constexpr int32_t kCursorClearedBytes = 9;
constexpr int32_t kCursorClearedWords = 6;

class DocCursor {
 public:
  virtual ~DocCursor() = default;

  // Clears the position; the typing format stays.
  void Reset();
  // Puts the cursor on node at index (a null node, or a node in no frame,
  // clears the position). newMode 255 keeps the mode. With notify, a change
  // of frame is reported to FrameChanged. Returns the new frame; *oldFrame
  // gets the previous one.
  DocFrame* SetPosition(DocNode* atNode, int32_t atIndex, uint8_t newMode, int32_t spare, int notify,
                        DocFrame** oldFrame = nullptr);
  // Checks that the position lies on the engine's first page and completes
  // it; 0 when it is not usable.
  int Validate();
  // With a position, the bytes of the node's cells; else 0.
  int32_t CellBytes() const;
  void FrameChanged(DocFrame* oldFrame);
  // A node was finished: a position at its very end moves to the start of
  // the next node of its list (else onto its last cell). Returns the node's
  // cell count.
  int32_t NodeEnded(DocNode* ended);

  DocEngine* Engine() const;

  DocView* view = nullptr;
  int32_t cursorSpare = 0;
  int32_t index = 0;
  int32_t index2 = 0;
  int32_t words[3] = {0, 0, 0};
  DocFrame* frame = nullptr;
  DocNode* node = nullptr;
  DocNode* node2 = nullptr;
  CharFormat* typingFormat = nullptr;  // owned
  uint8_t mode = kCursorNone;
  uint8_t modeSpare = 0;
  uint8_t bytes[kCursorClearedBytes] = {};
  uint8_t frameKind = 0;
  int32_t frameId = 0;
  int32_t nodeNumber = 0;  // 1-based place of node in its list once validated
  int32_t moreWords[kCursorClearedWords] = {};
  uint16_t lastWord = 0;
};

// Links the cursor to the engine's view, clears it and gives it a default
// typing format.
void DocCursorInit(DocCursor* cursor, DocView* view);
void DocCursorDestroy(DocCursor* cursor);
