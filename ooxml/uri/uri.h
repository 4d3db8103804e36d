#pragma once
// URIs of relationship targets and part names: a table-driven scanner splits
// a text into scheme, user, password, host, port, path, fragment and query;
// the normalised path is cached until the path changes. Part names are zip
// item names in the scheme "file" (word/document.xml, no leading '/').
#include <cstdint>

#include "ooxml/core/oox_text.h"
#include "pagemodel/core/heap_object.h"
#include "pagemodel/core/pm_array.h"

class Uri : public EngineHeapObject {
 public:
  Uri();  // Init: everything empty, not valid, port -1, path changed
  virtual ~Uri();
  Uri(const Uri&) = delete;
  Uri& operator=(const Uri&) = delete;

  // Scheme "file", then Parse(text).
  void InitFromText(const char* text);

  virtual void SetScheme(const char* v) { scheme.Assign(v); }
  virtual void SetUser(const char* v) { user.Assign(v); }
  virtual void SetPassword(const char* v) { password.Assign(v); }
  virtual void SetHost(const char* v) { host.Assign(v); }
  virtual void SetPort(int32_t v) { port = v; }
  virtual void SetPath(const char* v);
  // Path (percent-decoded) before the first '?', query after it.
  virtual void SetPathAndQuery(const char* v);
  virtual void SetQuery(const char* v) { query.Assign(v); }
  virtual void SetFragment(const char* v) { fragment.Assign(v); }
  virtual void AppendPath(const char* piece);
  virtual void ReplaceLastSegment(const char* name);
  virtual void ResetToFile();
  // 1 when the whole text was scanned; else 0 and the valid flag cleared.
  virtual int Parse(const char* text);

  // Plain text form; a password is never written out.
  OoxText ToString() const;
  // cached 1: the normalised path; 0: the raw path.
  const OoxText& NormalisedPath(int cached = 1);
  OoxText FileName() const;
  OoxText Folder() const;
  OoxText Extension();
  int IsRelativePath() const { return path.Empty() || path.At(0) != '/'; }
  const OoxText& GetText() const { return text; }
  void CopyComponents(const Uri& from);

  OoxText text;
  OoxText scheme;
  OoxText user;
  OoxText password;
  OoxText host;
  OoxText path;
  OoxText normalised;
  OoxText fragment;
  OoxText query;
  int32_t valid = 0;
  int32_t port = -1;
  int32_t pathChanged = 1;
  int32_t hadAuthority = 0;
};

// 0 when the ASCII-lower-cased plain texts are equal; -1 when b is null.
int UriCompare(const Uri* a, const Uri* b);
int UriEquals(const Uri* a, const Uri* b);

// Dot segments of an absolute or relative path resolved.
OoxText UriRemoveDotSegments(const OoxText& path);
void UriPercentDecode(OoxText* text);
void UriPercentEncode(OoxText* text);

class OoxmlPartName : public Uri {
 public:
  OoxmlPartName() = default;
  // Takes uri's components, then computes the relationships-part flag.
  void Init(const Uri& uri);
  static OoxmlPartName* FromUri(const Uri* uri);
  static OoxmlPartName* FromText(const char* text);

  int IsRelsPart() const { return relsPart; }
  void ComputeIsRelsPart();
  // The normalised path after its last '/', the whole of it when none.
  OoxText FileName();
  // The name of this part's relationships part, or null (a relationships
  // part has none); the caller owns it.
  OoxmlPartName* RelsPartName();

  uint8_t relsPart = 0;
};

// Exactly one '/' between a and b; an empty a gives b.
OoxText PathJoin(const OoxText& a, const OoxText& b);
// A leading separator skipped, the rest cut at every separator, empty pieces
// kept; the caller deletes the pieces.
void StrSplit(const OoxText& text, char separator, PmArray<OoxText*>* out);
void StrSplitFree(PmArray<OoxText*>* pieces);
