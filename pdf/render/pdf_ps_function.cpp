/*
 * Compiles a PostScript calculator function into a flat code array and runs it on a small stack of
 * typed values. Parse reads the program from the stream through PdfPostScriptFunctionParse, which
 * recurses for each nested block and writes jump entries for conditionals. Transform pushes the
 * inputs, has PdfPostScriptFunctionExecute run the code from entry 0 and pops the outputs, clamped
 * to the range. Execution reports no errors: operands of the wrong type or missing ones read as 0
 * or false, and pushes on a full stack are dropped.
 */
#include "pdf/render/pdf_ps_function.h"

#include <cstdlib>
#include <cstring>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_stream.h"
#include "runtime/base/characters.h"
#include "runtime/base/engine_math.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kTokenSize = 64;
// Blocks nested deeper than this, or programs longer than this, are
// refused: the compiler recurses per block and the code is run per call.
constexpr int32_t kMaxBlockNesting = 64;
constexpr int32_t kMaxCodeEntries = 1 << 20;

// The position in this table becomes the operator's code in the program, so names and
// PdfPsOperator values must keep the same order. FindOperator searches by halves, so that order
// must also be the one strcmp gives.
const char* const kOperatorNames[] = {
#define PDF_PS_NAME(id, text) text,
    PDF_PS_OPERATOR_LIST(PDF_PS_NAME)
#undef PDF_PS_NAME
};

bool IsCSpace(int32_t c) { return c == ' ' || (c >= 9 && c <= 13); }
bool IsDigit(int32_t c) { return c >= '0' && c <= '9'; }
bool IsAlnum(int32_t c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Makes code[index] writable; the argument is an index, not a count. Growing may move the array,
// so references into it must be taken after this call and not kept across another one.
bool Reserve(PdfPostScriptFunction* f, int32_t index) {
  if (index < f->capacity) return true;
  if (index >= kMaxCodeEntries) return false;
  int32_t grown = f->capacity < kPdfPsCodeGrowth ? kPdfPsCodeGrowth : f->capacity * 2;
  while (grown <= index) grown *= 2;
  auto* code = static_cast<PdfPsCode*>(MemRealloc(f->code, size_t(grown) * sizeof(PdfPsCode)));
  if (!code) return false;
  f->code = code;
  f->capacity = grown;
  return true;
}

bool Emit(PdfPostScriptFunction* f, int32_t* index, PdfPsCodeKind kind, int32_t value) {
  if (!Reserve(f, *index)) return false;
  f->code[*index].kind = kind;
  f->code[*index].integer = value;
  ++*index;
  return true;
}

// Binary search over the named operators; -1 for an unknown word, which makes the compiler refuse
// the program.
int32_t FindOperator(const char* name) {
  int32_t lo = 0, hi = kPdfPsNamedOperators - 1;
  while (lo <= hi) {
    int32_t mid = (lo + hi) / 2;
    int c = std::strcmp(kOperatorNames[mid], name);
    if (c == 0) return mid;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

// ---- the stack

void Push(PdfPsStack* s, PdfPsValue v) {
  // The stack grows downwards: top is kPdfPsStackSize when empty and 0 when full, and entries[top]
  // is the newest value.
  if (s->top > 0) s->entries[--s->top] = v;
}
void PushInt(PdfPsStack* s, int32_t v) { Push(s, PdfPsValue{PdfPsValueKind::Integer, {v}}); }
void PushBool(PdfPsStack* s, bool v) { Push(s, PdfPsValue{PdfPsValueKind::Boolean, {v ? 1 : 0}}); }
void PushReal(PdfPsStack* s, double v) {
  PdfPsValue e{PdfPsValueKind::Real, {0}};
  e.real = v;
  Push(s, e);
}
int32_t Depth(const PdfPsStack* s) { return kPdfPsStackSize - s->top; }
bool TopIs(const PdfPsStack* s, PdfPsValueKind k) { return Depth(s) >= 1 && s->entries[s->top].kind == k; }
// at counts from the top, so 0 is the newest entry and 1 the one beneath it.
bool TopIsNumber(const PdfPsStack* s, int32_t at) {
  if (Depth(s) <= at) return false;
  PdfPsValueKind k = s->entries[s->top + at].kind;
  return k == PdfPsValueKind::Integer || k == PdfPsValueKind::Real;
}
bool TwoInts(const PdfPsStack* s) {
  return Depth(s) >= 2 && s->entries[s->top].kind == PdfPsValueKind::Integer &&
         s->entries[s->top + 1].kind == PdfPsValueKind::Integer;
}
bool TwoNumbers(const PdfPsStack* s) { return TopIsNumber(s, 0) && TopIsNumber(s, 1); }

// A value of another type stays on the stack and 0 is returned. For "true 3 add", the 3 is popped,
// the boolean reads as 0 and stays, and 3.0 is pushed above it.
int32_t PopInt(PdfPsStack* s) {
  if (!TopIs(s, PdfPsValueKind::Integer)) return 0;
  return s->entries[s->top++].integer;
}
double PopNumber(PdfPsStack* s) {
  if (!TopIsNumber(s, 0)) return 0;
  const PdfPsValue& v = s->entries[s->top++];
  return v.kind == PdfPsValueKind::Integer ? double(v.integer) : v.real;
}
bool PopBool(PdfPsStack* s) {
  if (!TopIs(s, PdfPsValueKind::Boolean)) return false;
  return s->entries[s->top++].integer != 0;
}

// Keeps the low 32 bits, so 2147483647 plus 1 becomes -2147483648. Callers compute in 64 bits
// first, which avoids signed overflow in 32.
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// Pushes copies of the top n entries, deepest first, when they exist and
// n free entries remain.
void CopyEntries(PdfPsStack* s, int32_t n) {
  if (n <= 0 || n > Depth(s) || s->top < n) return;
  // An absolute position, fixed before the pushes move top. With 1 2 3 on the stack and n = 2, it
  // points at the 2, and the result is 1 2 3 2 3.
  int32_t deepest = s->top + n - 1;
  for (int32_t i = 0; i < n; ++i) Push(s, s->entries[deepest - i]);
}

void Roll(PdfPsStack* s, int32_t n, int32_t j) {
  if (n <= 0 || n > Depth(s)) return;
  // Reducing j by n keeps the work below n passes however large j is. Each pass moves the top
  // entry beneath the other n - 1: for 1 2 3 with n = 3, j = 1 gives 3 1 2. A j of -1 becomes two
  // passes and gives 2 3 1.
  int32_t steps = j % n;
  if (steps < 0) steps += n;
  for (int32_t k = 0; k < steps; ++k) {
    PdfPsValue top = s->entries[s->top];
    for (int32_t i = 0; i < n - 1; ++i) s->entries[s->top + i] = s->entries[s->top + i + 1];
    s->entries[s->top + n - 1] = top;
  }
}

// 2.5 gives 3 and -2.5 gives -3.
double RoundHalfAway(double x) { return x >= 0 ? MathFloor(x + 0.5) : MathCeil(x - 0.5); }

void Compare(PdfPsStack* s, PdfPsOperator op) {
  auto decide = [op](double a, double b) {
    switch (op) {
      case PdfPsOperator::Eq: return a == b;
      case PdfPsOperator::Ne: return a != b;
      case PdfPsOperator::Ge: return a >= b;
      case PdfPsOperator::Gt: return a > b;
      case PdfPsOperator::Le: return a <= b;
      default: return a < b;
    }
  };
  bool equality = op == PdfPsOperator::Eq || op == PdfPsOperator::Ne;
  // Integers and mixed numbers are both compared as doubles, which hold every 32-bit integer
  // exactly. Only eq and ne can reach the boolean branch; an ordering test on non-numbers reads
  // them as 0.
  if (TwoInts(s)) {
    int32_t b = PopInt(s), a = PopInt(s);
    PushBool(s, decide(a, b));
  } else if (TwoNumbers(s) || !equality) {
    double b = PopNumber(s), a = PopNumber(s);
    PushBool(s, decide(a, b));
  } else {
    bool b = PopBool(s), a = PopBool(s);
    PushBool(s, decide(a, b));
  }
}

void RunOperator(PdfPsStack* s, PdfPsOperator op) {
  switch (op) {
    case PdfPsOperator::Abs:
      if (TopIs(s, PdfPsValueKind::Integer)) {
        int32_t a = PopInt(s);
        // The most negative integer has no positive counterpart in 32 bits and wraps back to
        // itself.
        PushInt(s, a < 0 ? Wrap(-int64_t(a)) : a);
      } else {
        double a = PopNumber(s);
        PushReal(s, a < 0 ? -a : a);
      }
      break;
    case PdfPsOperator::Add:
    case PdfPsOperator::Sub:
    case PdfPsOperator::Mul:
      if (TwoInts(s)) {
        // The second operand is on top, so b must be popped before a; the declarators run left to
        // right. Two 32-bit operands cannot overflow the 64-bit product.
        int64_t b = PopInt(s), a = PopInt(s);
        PushInt(s, Wrap(op == PdfPsOperator::Add ? a + b : op == PdfPsOperator::Sub ? a - b : a * b));
      } else {
        double b = PopNumber(s), a = PopNumber(s);
        PushReal(s, op == PdfPsOperator::Add ? a + b : op == PdfPsOperator::Sub ? a - b : a * b);
      }
      break;
    case PdfPsOperator::And:
    case PdfPsOperator::Or:
    case PdfPsOperator::Xor:
      if (TwoInts(s)) {
        int32_t b = PopInt(s), a = PopInt(s);
        PushInt(s, op == PdfPsOperator::And ? (a & b) : op == PdfPsOperator::Or ? (a | b) : (a ^ b));
      } else {
        bool b = PopBool(s), a = PopBool(s);
        PushBool(s, op == PdfPsOperator::And ? (a && b) : op == PdfPsOperator::Or ? (a || b) : (a != b));
      }
      break;
    case PdfPsOperator::Atan: {
      double den = PopNumber(s), num = PopNumber(s);
      PushReal(s, MathAtan2(num, den));
      break;
    }
    case PdfPsOperator::Bitshift: {
      int32_t shift = PopInt(s);
      // Unsigned, so a right shift brings in zeros: -8 shifted by -1 gives 2147483644. Shifts of
      // 32 or more are undefined in C++ and are answered with 0 instead.
      uint32_t value = uint32_t(PopInt(s));
      if (shift > 0)
        value = shift >= 32 ? 0 : value << shift;
      else if (shift < 0)
        value = shift <= -32 ? 0 : value >> -shift;
      PushInt(s, int32_t(value));
      break;
    }
    case PdfPsOperator::Ceiling:
      // An integer is already whole and stays as it is. A real stays a real after rounding, so 2.3
      // becomes 3.0 and not the integer 3.
      if (!TopIs(s, PdfPsValueKind::Integer)) PushReal(s, MathCeil(PopNumber(s)));
      break;
    case PdfPsOperator::Floor:
      if (!TopIs(s, PdfPsValueKind::Integer)) PushReal(s, MathFloor(PopNumber(s)));
      break;
    case PdfPsOperator::Round:
      if (!TopIs(s, PdfPsValueKind::Integer)) PushReal(s, RoundHalfAway(PopNumber(s)));
      break;
    case PdfPsOperator::Truncate:
      if (!TopIs(s, PdfPsValueKind::Integer)) {
        double x = PopNumber(s);
        PushReal(s, x >= 0 ? MathFloor(x) : MathCeil(x));
      }
      break;
    // The count is popped before CopyEntries looks at the stack, so it is neither copied nor
    // counted in the depth.
    case PdfPsOperator::Copy: CopyEntries(s, PopInt(s)); break;
    case PdfPsOperator::Dup: CopyEntries(s, 1); break;
    case PdfPsOperator::Cos: PushReal(s, MathCos(PopNumber(s))); break;
    case PdfPsOperator::Sin: PushReal(s, MathSin(PopNumber(s))); break;
    case PdfPsOperator::Cvi:
      if (!TopIs(s, PdfPsValueKind::Integer)) {
        double x = PopNumber(s);
        // Values beyond the 32-bit range saturate instead of overflowing.
        PushInt(s, x >= 2147483647.0 ? 2147483647 : x <= -2147483648.0 ? int32_t(-2147483647 - 1) : int32_t(x));
      }
      break;
    case PdfPsOperator::Cvr:
      if (!TopIs(s, PdfPsValueKind::Real)) PushReal(s, PopNumber(s));
      break;
    case PdfPsOperator::Div: {
      double b = PopNumber(s), a = PopNumber(s);
      // Dividing a nonzero number by zero gives an infinity, which Transform clamps if it ends up
      // as an output.
      PushReal(s, a / b);
      break;
    }
    case PdfPsOperator::Idiv:
    case PdfPsOperator::Mod: {
      int32_t b = PopInt(s), a = PopInt(s);
      // Division by zero, and the one quotient that overflows, give 0.
      if (b == 0 || (b == -1 && a == int32_t(-2147483647 - 1)))
        PushInt(s, 0);
      else
        PushInt(s, op == PdfPsOperator::Idiv ? a / b : a % b);
      break;
    }
    case PdfPsOperator::Eq:
    case PdfPsOperator::Ne:
    case PdfPsOperator::Ge:
    case PdfPsOperator::Gt:
    case PdfPsOperator::Le:
    case PdfPsOperator::Lt: Compare(s, op); break;
    case PdfPsOperator::Exch:
      if (Depth(s) >= 2) {
        PdfPsValue t = s->entries[s->top];
        s->entries[s->top] = s->entries[s->top + 1];
        s->entries[s->top + 1] = t;
      }
      break;
    case PdfPsOperator::Exp: {
      double e = PopNumber(s), base = PopNumber(s);
      PushReal(s, PdfPower(base, e));
      break;
    }
    case PdfPsOperator::False: PushBool(s, false); break;
    case PdfPsOperator::True: PushBool(s, true); break;
    case PdfPsOperator::Index: {
      int32_t n = PopInt(s);
      // n is already off the stack here, so 0 duplicates the top entry. An n out of range is
      // consumed and nothing replaces it.
      if (n >= 0 && n < Depth(s)) Push(s, s->entries[s->top + n]);
      break;
    }
    case PdfPsOperator::Ln: PushReal(s, MathLog(PopNumber(s))); break;
    case PdfPsOperator::Log: PushReal(s, MathLog10(PopNumber(s))); break;
    case PdfPsOperator::Neg:
      if (TopIs(s, PdfPsValueKind::Integer))
        PushInt(s, Wrap(-int64_t(PopInt(s))));
      else
        PushReal(s, -PopNumber(s));
      break;
    case PdfPsOperator::Not:
      if (TopIs(s, PdfPsValueKind::Integer))
        PushInt(s, ~PopInt(s));
      else
        PushBool(s, !PopBool(s));
      break;
    case PdfPsOperator::Pop:
      if (Depth(s) > 0) ++s->top;
      break;
    case PdfPsOperator::Roll: {
      // The number of steps lies above the number of entries, hence j first.
      int32_t j = PopInt(s), n = PopInt(s);
      Roll(s, n, j);
      break;
    }
    case PdfPsOperator::Sqrt: PushReal(s, MathSqrt(PopNumber(s))); break;
    default: break;
  }
}

}  // namespace

// Reads one token, or leaves an empty string at the end of the stream. Braces stand alone, so "{1
// add}" yields "{", "1", "add" and "}" without needing spaces.
void PdfPsReadToken(PdfStream* stream, char* buffer, int32_t size) {
  int32_t n = 0;
  int32_t c = stream->ReadByte();
  while (c >= 0 && IsCSpace(c)) c = stream->ReadByte();
  if (c < 0) {
    buffer[0] = 0;
    return;
  }
  buffer[n++] = char(c);
  if (c != '{' && c != '}') {
    bool number = IsDigit(c) || c == '.' || c == '-';
    for (;;) {
      // The next byte is only peeked at, so the one that ends this token is still there for the
      // next call.
      int32_t next = stream->PeekByte();
      bool more = number ? (IsDigit(next) || next == '.' || next == '-') : IsAlnum(next);
      if (next < 0 || !more) break;
      stream->ReadByte();
      // A token too long for the buffer is cut but still read to its end, so its tail does not
      // turn up as another token.
      if (n < size - 1) buffer[n++] = char(next);
    }
  }
  buffer[n] = 0;
}

// Compiles one block whose opening brace has already been read, up to and including its closing
// brace. *index is the next free entry and moves past what was written. On 0 the code is left
// incomplete, and Parse then does not set ok.
int PdfPostScriptFunctionParse(PdfPostScriptFunction* f, PdfStream* stream, int32_t* index, int32_t depth) {
  if (depth > kMaxBlockNesting) return 0;
  char token[kTokenSize];
  for (;;) {
    PdfPsReadToken(stream, token, kTokenSize);
    char c = token[0];
    if (c == 0) return 0;
    if (IsDigit(c) || c == '.' || c == '-') {
      if (!Reserve(f, *index)) return 0;
      PdfPsCode& e = f->code[*index];
      // Only a decimal point makes a number real: "2" is an integer and "2." a real, which decides
      // whether arithmetic later wraps or stays in floating point.
      if (std::strchr(token, '.')) {
        e.kind = PdfPsCodeKind::Real;
        e.real = std::atof(token);
      } else {
        e.kind = PdfPsCodeKind::Integer;
        e.integer = ParseDecimalInt(token);
      }
      ++*index;
    } else if (c == '}') {
      return Emit(f, index, PdfPsCodeKind::Operator, int32_t(PdfPsOperator::EndOfBlock)) ? 1 : 0;
    } else if (c == '{') {
      int32_t k = *index;
      // A conditional starts with three entries: k the operator, k + 1 where the else block
      // starts, k + 2 where execution continues, and the first block from k + 3. They are filled
      // in last, because the targets are known only once the blocks are compiled.
      if (!Reserve(f, k + 2)) return 0;
      *index = k + 3;
      if (!PdfPostScriptFunctionParse(f, stream, index, depth + 1)) return 0;
      int32_t elseStart = -1;
      PdfPsReadToken(stream, token, kTokenSize);
      if (std::strcmp(token, "{") == 0) {
        elseStart = *index;
        if (!PdfPostScriptFunctionParse(f, stream, index, depth + 1)) return 0;
        PdfPsReadToken(stream, token, kTokenSize);
      }
      PdfPsOperator op;
      // The keyword must fit the number of blocks read: one for "if", two for "ifelse". Anything
      // else refuses the program.
      if (elseStart < 0 && std::strcmp(token, "if") == 0) {
        op = PdfPsOperator::If;
        f->code[k + 1].kind = PdfPsCodeKind::Jump;
        // For "{ dup 0 lt { neg } if }" k is 3, the block takes entries 6 and 7, and both jumps
        // are set to 8, the outer end of block.
        f->code[k + 1].integer = *index;
      } else if (elseStart >= 0 && std::strcmp(token, "ifelse") == 0) {
        op = PdfPsOperator::IfElse;
        f->code[k + 1].kind = PdfPsCodeKind::Jump;
        f->code[k + 1].integer = elseStart;
      } else {
        return 0;
      }
      f->code[k].kind = PdfPsCodeKind::Operator;
      f->code[k].integer = int32_t(op);
      f->code[k + 2].kind = PdfPsCodeKind::Jump;
      f->code[k + 2].integer = *index;
    } else {
      int32_t op = FindOperator(token);
      if (op < 0 || !Emit(f, index, PdfPsCodeKind::Operator, op)) return 0;
    }
  }
}

void PdfPostScriptFunctionExecute(const PdfPostScriptFunction* f, PdfPsStack* stack, int32_t start, int32_t depth) {
  int32_t i = start;
  // The bound is the capacity, not the number of entries written; a compiled program leaves
  // through its end of block before reaching unused entries. Jumps only lead forwards, so there
  // are no loops.
  while (i >= 0 && i < f->capacity && depth <= kMaxBlockNesting) {
    const PdfPsCode& e = f->code[i];
    switch (e.kind) {
      case PdfPsCodeKind::Integer: PushInt(stack, e.integer); ++i; break;
      case PdfPsCodeKind::Real: PushReal(stack, e.real); ++i; break;
      case PdfPsCodeKind::Operator: {
        auto op = PdfPsOperator(e.integer);
        if (op == PdfPsOperator::EndOfBlock) return;
        if (op == PdfPsOperator::If || op == PdfPsOperator::IfElse) {
          bool cond = PopBool(stack);
          if (cond)
            PdfPostScriptFunctionExecute(f, stack, i + 3, depth + 1);
          else if (op == PdfPsOperator::IfElse)
            PdfPostScriptFunctionExecute(f, stack, f->code[i + 1].integer, depth + 1);
          i = f->code[i + 2].integer;
        } else {
          RunOperator(stack, op);
          ++i;
        }
        break;
      }
      // Jump entries are data for the conditional before them and are not meant to be run.
      default: return;
    }
  }
}

void PdfPostScriptFunction::Destroy(int32_t flags) {
  MemFree(code);
  code = nullptr;
  PdfFunction::Destroy(flags);
}

PdfFunction* PdfPostScriptFunction::Copy() const {
  auto* c = PdfNew<PdfPostScriptFunction>();
  if (!c) return nullptr;
  PdfPsCode* kept = nullptr;
  if (capacity > 0) {
    kept = static_cast<PdfPsCode*>(MemAlloc(size_t(capacity) * sizeof(PdfPsCode)));
    if (!kept) {
      c->Destroy(1);
      return nullptr;
    }
    std::memcpy(kept, code, size_t(capacity) * sizeof(PdfPsCode));
  }
  // Copies the whole object, including the base class fields, which also brings along the source's
  // code pointer. The next line must replace it, or both functions would free the same array.
  std::memcpy(static_cast<void*>(c), static_cast<const void*>(this), sizeof(*this));
  c->code = kept;
  return c;
}

void PdfPostScriptFunction::Parse(const PdfObject* object, const PdfDictionary* dict) {
  // Without a range there is nothing to clamp the outputs to, so the function is refused and ok is
  // not set here.
  if (!PdfFunctionInitDomainRange(this, dict) || !hasRange) return;
  // The caller must pass a stream object: its kind is not checked here.
  PdfStream* s = object->stream;
  s->Reset();
  char token[kTokenSize];
  PdfPsReadToken(s, token, kTokenSize);
  int32_t index = 0;
  // The outermost brace is consumed here because the compiler expects to start inside the block.
  // ok is set only once the whole program has compiled, while the stream is closed either way.
  if (std::strcmp(token, "{") == 0 && PdfPostScriptFunctionParse(this, s, &index, 0)) ok = 1;
  s->Close();
}

void PdfPostScriptFunction::Transform(const double* in, double* out) const {
  auto* stack = static_cast<PdfPsStack*>(MemAlloc(sizeof(PdfPsStack)));
  // Without a stack the call returns and out keeps what the caller had put there.
  if (!stack) return;
  stack->top = kPdfPsStackSize;
  // Inputs go on in order, so the last one is on top, and they are pushed as reals even when
  // whole.
  for (int32_t i = 0; i < inputCount; ++i) PushReal(stack, in[i]);
  PdfPostScriptFunctionExecute(this, stack, 0, 0);
  // The last output is on top, so they are popped backwards. With two outputs ranged 0 to 1 and
  // 0.2 1.5 on the stack, out[1] becomes 1 and out[0] 0.2. A missing number counts as 0 before
  // clamping.
  for (int32_t i = outputCount - 1; i >= 0; --i) {
    double v = TopIsNumber(stack, 0) ? PopNumber(stack) : 0;
    out[i] = v < range[i][0] ? range[i][0] : (v > range[i][1] ? range[i][1] : v);
  }
  MemFree(stack);
}
