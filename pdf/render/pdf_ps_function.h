#pragma once
// PostScript calculator functions (FunctionType 4): the program is
// compiled once into flat code and run on a 100-entry stack per call.
// Angles are radians; round takes negative halves away from zero.
#include "pdf/render/pdf_function.h"

class PdfStream;

enum class PdfPsCodeKind : int32_t { Integer = 1, Real = 2, Operator = 3, Jump = 4 };

// Operators in byte order of their names, then the code-only entries.
#define PDF_PS_OPERATOR_LIST(X)                                                                 \
  X(Abs, "abs") X(Add, "add") X(And, "and") X(Atan, "atan") X(Bitshift, "bitshift")             \
  X(Ceiling, "ceiling") X(Copy, "copy") X(Cos, "cos") X(Cvi, "cvi") X(Cvr, "cvr") X(Div, "div") \
  X(Dup, "dup") X(Eq, "eq") X(Exch, "exch") X(Exp, "exp") X(False, "false") X(Floor, "floor")    \
  X(Ge, "ge") X(Gt, "gt") X(Idiv, "idiv") X(Index, "index") X(Le, "le") X(Ln, "ln")             \
  X(Log, "log") X(Lt, "lt") X(Mod, "mod") X(Mul, "mul") X(Ne, "ne") X(Neg, "neg") X(Not, "not") \
  X(Or, "or") X(Pop, "pop") X(Roll, "roll") X(Round, "round") X(Sin, "sin") X(Sqrt, "sqrt")     \
  X(Sub, "sub") X(True, "true") X(Truncate, "truncate") X(Xor, "xor")

enum class PdfPsOperator : int32_t {
#define PDF_PS_ENUM(id, text) id,
  PDF_PS_OPERATOR_LIST(PDF_PS_ENUM)
#undef PDF_PS_ENUM
  If,
  IfElse,
  EndOfBlock,
};

constexpr int32_t kPdfPsNamedOperators = int32_t(PdfPsOperator::If);
constexpr int32_t kPdfPsStackSize = 100;
constexpr int32_t kPdfPsCodeGrowth = 64;

struct PdfPsCode {
  PdfPsCodeKind kind;
  union {
    int32_t integer;
    double real;
  };
};

enum class PdfPsValueKind : int32_t { Boolean = 0, Integer = 1, Real = 2 };

struct PdfPsValue {
  PdfPsValueKind kind;
  union {
    int32_t integer;  // also the boolean
    double real;
  };
};

// Grows downward: top == kPdfPsStackSize means empty.
struct PdfPsStack {
  PdfPsValue entries[kPdfPsStackSize];
  int32_t top;
};

class PdfPostScriptFunction : public PdfFunction {
 public:
  void Destroy(int32_t flags) override;
  PdfFunction* Copy() const override;
  void Transform(const double* in, double* out) const override;
  int32_t IsOk() const override { return ok; }
  PdfFunctionKind Kind() const override { return PdfFunctionKind::PostScript; }
  void Parse(const PdfObject* object, const PdfDictionary* dict);

  PdfPsCode* code = nullptr;
  int32_t capacity = 0;
  int32_t ok = 0;
};

// The next token of the program into buffer (size bytes); empty at the end.
void PdfPsReadToken(PdfStream* stream, char* buffer, int32_t size);
// Compiles one block up to its closing brace from *index; 1 on success.
int PdfPostScriptFunctionParse(PdfPostScriptFunction* f, PdfStream* stream, int32_t* index, int32_t depth);
void PdfPostScriptFunctionExecute(const PdfPostScriptFunction* f, PdfPsStack* stack, int32_t start,
                                  int32_t depth);
