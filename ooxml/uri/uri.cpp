/*
 * Splits a URI text into components with a state table, edits them, writes them back as text, and
 * derives the names of relationships parts. Parse fills the component fields; the setters and
 * CopyComponents change them afterwards. The path is kept raw, and NormalisedPath rebuilds a
 * cleaned copy when pathChanged is set, so code that writes path must also set that flag or the
 * cached copy goes stale. Part names are URIs too: OoxmlPartName copies a parsed Uri and works
 * from the normalised path, while ToString and UriCompare use the raw one.
 */
#include "ooxml/uri/uri.h"

#include <cstring>

#include "runtime/base/characters.h"

namespace {

// kStart to kPort are row indexes of kTable, so the two must keep the same order. kStop is no row:
// Parse tests for it before using the next state as an index.
enum State : int8_t {
  kStart = 0, kScheme = 1, kAfterColon = 2, kAfterSlash = 3, kAuthority = 4, kUser = 5, kPass = 6,
  kHost = 7, kPath = 8, kFragment = 9, kQuery = 10, kPort = 11, kStop = -1,
};

// Columns: other, digit, '/', ':', '@', '#', '?'.
constexpr int8_t kTable[12][7] = {
    {kScheme, kStop, kPath, kStop, kStop, kStop, kStop},
    {kScheme, kScheme, kStop, kAfterColon, kStop, kStop, kStop},
    {kPath, kPath, kAfterSlash, kStop, kStop, kStop, kStop},
    {kPath, kPath, kAuthority, kStop, kStop, kStop, kStop},
    {kUser, kUser, kAuthority, kPass, kHost, kStop, kStop},
    {kUser, kUser, kUser, kPass, kHost, kUser, kUser},
    {kPass, kPass, kPass, kPass, kHost, kPass, kPass},
    {kHost, kHost, kPath, kPort, kHost, kFragment, kQuery},
    {kPath, kPath, kPath, kPath, kPath, kFragment, kQuery},
    {kFragment, kFragment, kFragment, kFragment, kFragment, kFragment, kQuery},
    {kQuery, kQuery, kQuery, kQuery, kQuery, kQuery, kQuery},
    {kStop, kPort, kPath, kStop, kStop, kStop, kStop},
};

// Gives the kTable column. Bytes of 0x80 and up fall in column 0 with the letters, so non-ASCII
// text passes wherever a letter does.
int ClassOf(uint8_t c) {
  if (c >= '0' && c <= '9') return 1;
  switch (c) {
    case '/': return 2;
    case ':': return 3;
    case '@': return 4;
    case '#': return 5;
    case '?': return 6;
    default: return 0;
  }
}

// Removes at most one character. The scanner also stores the separator that enters a state, so a
// fragment "top" is collected as "#top".
void DropLeading(OoxText* t, char c) {
  if (t->At(0) == c && !t->Empty()) t->Erase(0, 1);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Uri::Uri() = default;
Uri::~Uri() = default;

// The defaults go in before Parse, which leans on them: a text without a scheme keeps "file", and
// port is written only when the text has one.
void Uri::InitFromText(const char* t) {
  scheme.Assign("file");
  port = -1;
  pathChanged = 1;
  Parse(t);
}

void Uri::SetPath(const char* v) {
  path.Assign(v);
  pathChanged = 1;
}

// The '?' is looked for before decoding, so an escaped one stays in the path: "a%3Fb?x=1" gives
// path "a?b" and query "x=1". The query is stored undecoded.
void Uri::SetPathAndQuery(const char* v) {
  OoxText all(v);
  int32_t q = all.FindChar('?');
  OoxText p = q < 0 ? all : all.Sub(0, uint32_t(q));
  UriPercentDecode(&p);
  path = p;
  if (q < 0)
    query.Clear();
  else
    query = all.Sub(uint32_t(q) + 1);
  pathChanged = 1;
}

void Uri::AppendPath(const char* piece) {
  if (!piece || !*piece) return;
  if (NormalisedPath().Empty()) {
    OoxText p;
    if (piece[0] != '/') p.Append('/');
    p.Append(piece);
    path = p;
  } else {
    // Two slashes may meet here ("/a/" and "/b" give "/a//b"); NormalisedPath collapses them
    // later.
    if (piece[0] != '/' && path.Last() != '/') path.Append('/');
    path.Append(piece);
  }
  pathChanged = 1;
}

// "/word/document.xml" with "styles.xml" becomes "/word/styles.xml"; a null or empty name leaves
// the folder "/word/".
void Uri::ReplaceLastSegment(const char* name) {
  while (name && *name == '/') name++;
  const OoxText& n = NormalisedPath();
  int32_t slash = n.FindLastChar('/');
  OoxText base = slash < 0 ? OoxText("/") : n.Sub(0, uint32_t(slash) + 1);
  base.Append(name ? name : "");
  // SetPathAndQuery replaces the query, so the present one is attached again to survive the call.
  if (!query.Empty()) {
    base.Append('?');
    base.Append(query);
  }
  SetPathAndQuery(base.Data());
}

void Uri::ResetToFile() {
  scheme.Assign("file");
  user.Clear();
  password.Clear();
  host.Clear();
  path.Clear();
  query.Clear();
  fragment.Clear();
  port = -1;
  valid = 1;
  pathChanged = 1;
}

// An empty text returns before the old components are cleared. After a failed scan, the components
// collected so far stay in place, undecoded, with valid 0.
int Uri::Parse(const char* t) {
  text.Assign(t);
  if (text.Empty()) {
    valid = 0;
    return 0;
  }
  valid = 1;
  pathChanged = 1;
  OoxText remembered = scheme;
  scheme.Clear();
  user.Clear();
  password.Clear();
  host.Clear();
  path.Clear();
  fragment.Clear();
  query.Clear();
  OoxText portText;

  int8_t table[12][7];
  // The start and authority rows depend on the text as a whole, so they are adjusted in a local
  // copy and kTable stays the same for the next call.
  std::memcpy(table, kTable, sizeof table);
  int32_t i = text.Find(":/");
  int32_t tripleSlash = i < 0 ? -1 : text.Find("///", uint32_t(i));
  hadAuthority = 0;
  if (i > 1) {
    table[kStart][0] = kScheme;
    table[kStart][1] = kStop;
    hadAuthority = 1;
    uint32_t j = uint32_t(i) + 1;
    while (text.At(j) == '/') j++;
    int32_t next = text.FindChar('/', j);
    // Cut at the first '/' after the leading ones, so an '@' further along the path is not taken
    // for the end of a user name.
    OoxText candidate = next < 0 ? text.Sub(j) : text.Sub(j, uint32_t(next) - j + 1);
    if (!candidate.Empty() && candidate.FindChar('@') < 0) {
      int8_t to = (text.StartsWith("file") || tripleSlash != -1) ? kPath : kHost;
      table[kAuthority][0] = to;
      table[kAuthority][1] = to;
    }
  } else if (text.FindChar(':') < 0 || i == 1) {
    // No colon, or ":/" at index 1 as in "c:/dir/a.xml": the text is a path from its first
    // character, drive letter included.
    table[kStart][0] = kPath;
    table[kStart][1] = kPath;
  } else {
    // A colon without a slash, as in "mailto:joe": scheme "mailto", path "joe".
    table[kStart][0] = kScheme;
    table[kStart][1] = kStop;
  }

  int state = kStart;
  uint32_t stoppedAt = text.Size();
  for (uint32_t k = 0; k < text.Size(); k++) {
    char c = text.At(k);
    int next = table[state][ClassOf(uint8_t(c))];
    if (next == kStop) {
      stoppedAt = k;
      break;
    }
    state = next;
    switch (state) {
      case kScheme: scheme.Append(c); break;
      case kUser: user.Append(c); break;
      case kPass: password.Append(c); break;
      case kHost: host.Append(c); break;
      case kPath: path.Append(c); break;
      case kFragment: fragment.Append(c); break;
      case kQuery: query.Append(c); break;
      case kPort: portText.Append(c); break;
      default: break;
    }
  }
  // The collected text begins with the ':' that led into the port state, as in ":8080".
  if (!portText.Empty()) {
    portText.Erase(0, 1);
    port = ParseDecimalInt(portText.Data());
  }
  // A stop on one of the last two characters is accepted and the rest dropped: with 10 characters,
  // a stop at 8 passes and one at 7 fails.
  if (stoppedAt + 2 < text.Size()) {
    valid = 0;
    return 0;
  }
  if (scheme.Empty()) scheme = remembered;
  if (path.Empty()) path.Assign("/");
  else if (path.Size() == 2 && path.At(1) == ':') path.Append('/');
  // The separator goes before decoding, so a password that itself starts with an escaped colon
  // keeps it: ":%3Ax" becomes "%3Ax", then ":x".
  DropLeading(&password, ':');
  UriPercentDecode(&password);
  UriPercentDecode(&user);
  if (path.At(0) == '@' || path.At(0) == ':') path.Erase(0, 1);
  if (hadAuthority && path.At(0) != '/' && path.At(1) != ':') path.Prepend("/", 1);
  DropLeading(&fragment, '#');
  DropLeading(&query, '?');
  DropLeading(&host, '@');
  pathChanged = 1;
  return 1;
}

// A "file" URI is written as its bare path, without scheme or host. The fragment comes before the
// query because the scanner's query state takes in everything to the end, '#' included.
OoxText Uri::ToString() const {
  OoxText out;
  if (scheme.Equals("file")) {
    out = path;
  } else if (scheme.Equals("mailto")) {
    out = scheme;
    out.Append(':');
    out.Append(path);
  } else {
    out = scheme;
    out.Append("://");
    // The password stays out of every text made from a URI.
    if (!user.Empty() || !password.Empty()) {
      OoxText u = user;
      UriPercentEncode(&u);
      out.Append(u);
      out.Append('@');
    }
    out.Append(host);
    if (port != -1) {
      char digits[34];
      out.Append(':');
      out.Append(IntToCString(port, digits, 10));
    }
    if (!path.Empty()) {
      if (!host.Empty() && path.At(0) != '/') out.Append('/');
      out.Append(path);
    }
  }
  if (!fragment.Empty()) {
    out.Append('#');
    out.Append(fragment);
  }
  if (!query.Empty()) {
    out.Append('?');
    out.Append(query);
  }
  return out;
}

// The reference is to the cached member, so its content changes when the path is next rebuilt. Dot
// segments are resolved just for absolute paths of schemes other than "file"; separators are
// collapsed for every path.
const OoxText& Uri::NormalisedPath(int cached) {
  if (!cached) return path;
  if (pathChanged) {
    if (IsRelativePath() || scheme.Equals("file")) {
      normalised = path;
    } else if (path.Equals("/")) {
      normalised = path;
    } else {
      normalised = UriRemoveDotSegments(path);
      // UriRemoveDotSegments drops a trailing '/', which marks a folder here, so it is put back.
      if (path.Last() == '/' && normalised.Last() != '/') normalised.Append('/');
    }
    // Separators that follow a '/' go (a///b is a/b).
    OoxText collapsed;
    for (uint32_t k = 0; k < normalised.Size(); k++) {
      char c = normalised.At(k);
      if ((c == '/' || c == '\\') && collapsed.Last() == '/') continue;
      collapsed.Append(c);
    }
    normalised = collapsed;
    pathChanged = 0;
  }
  return normalised;
}

OoxText Uri::FileName() const {
  int32_t slash = path.FindLastChar('/');
  return slash < 0 ? path : path.Sub(uint32_t(slash) + 1);
}

OoxText Uri::Folder() const {
  int32_t slash = path.FindLastChar('/');
  return slash < 0 ? OoxText() : path.Sub(0, uint32_t(slash) + 1);
}

OoxText Uri::Extension() {
  const OoxText& n = NormalisedPath();
  int32_t dot = n.FindLastChar('.');
  return dot < 0 ? OoxText() : n.Sub(uint32_t(dot) + 1);
}

// The normalised path is not copied; setting pathChanged makes the next NormalisedPath build it.
// The source text is left out too, and OoxmlPartName::Init copies it itself.
void Uri::CopyComponents(const Uri& from) {
  scheme = from.scheme;
  user = from.user;
  password = from.password;
  host = from.host;
  path = from.path;
  query = from.query;
  fragment = from.fragment;
  valid = from.valid;
  port = from.port;
  hadAuthority = from.hadAuthority;
  pathChanged = 1;
}

int UriCompare(const Uri* a, const Uri* b) {
  if (!b) return -1;
  if (!a) return 1;
  return OoxCompareIgnoreCase(a->ToString().Data(), b->ToString().Data());
}

// Two null pointers are not equal, since a null b gives 0 at once.
int UriEquals(const Uri* a, const Uri* b) { return b && UriCompare(a, b) == 0; }

// Walks from the last segment to the first, with pending counting the ".." not yet matched by a
// name. For "/a/b/../c", "c" is kept, ".." raises pending to 1, "b" is dropped for it and "a" is
// kept, giving "/a/c".
OoxText UriRemoveDotSegments(const OoxText& in) {
  if (in.Empty()) return OoxText();
  OoxText p = in;
  bool relative = p.At(0) != '/';
  if (relative) p.Prepend("/", 1);
  OoxText result;
  int32_t pending = 0;
  uint32_t end = p.Size();
  // Segments from the end: p is "/s1/s2/...".
  while (end > 0) {
    int32_t slash = -1;
    for (uint32_t k = end; k > 0; k--)
      if (p.At(k - 1) == '/') {
        slash = int32_t(k - 1);
        break;
      }
    if (slash < 0) break;
    OoxText seg = p.Sub(uint32_t(slash) + 1, end - uint32_t(slash) - 1);
    end = uint32_t(slash);
    if (seg.Equals("..")) {
      pending++;
    } else if (seg.Equals(".") || seg.Empty()) {
    } else if (pending > 0) {
      pending--;
    } else {
      seg.Prepend("/", 1);
      seg.Append(result);
      result = seg;
    }
  }
  if (relative) {
    // Unmatched ".." survive in a relative path ("../x" stays "../x"); in an absolute one they
    // vanish ("/../x" gives "/x").
    for (int32_t k = 0; k < pending; k++) result.Prepend("/..", 3);
    result.Erase(0, 1);
    if (result.Empty()) result.Assign(".");
  } else if (result.Empty()) {
    result.Assign("/");
  }
  return result;
}

// A single pass, so "%2541" becomes "%41" and no further. Incomplete or malformed escapes are
// copied unchanged.
void UriPercentDecode(OoxText* t) {
  OoxText out;
  for (uint32_t k = 0; k < t->Size(); k++) {
    char c = t->At(k);
    int hi, lo;
    if (c == '%' && k + 2 < t->Size() && (hi = HexValue(t->At(k + 1))) >= 0 &&
        (lo = HexValue(t->At(k + 2))) >= 0) {
      out.Append(char(hi * 16 + lo));
      k += 2;
    } else {
      out.Append(c);
    }
  }
  *t = out;
}

void UriPercentEncode(OoxText* t) {
  static const char kSet[] = "<>#@\"&%$:,;?={}|^~[]'`\\ \n\t\r";
  static const char kHex[] = "0123456789ABCDEF";
  OoxText out;
  for (uint32_t k = 0; k < t->Size(); k++) {
    uint8_t c = uint8_t(t->At(k));
    // The test for zero is needed because strchr also finds the terminator of kSet.
    if (c >= 128 || (c && std::strchr(kSet, c))) {
      char e[3] = {'%', kHex[c >> 4], kHex[c & 15]};
      out.Append(e, 3);
    } else {
      out.Append(char(c));
    }
  }
  *t = out;
}

void OoxmlPartName::Init(const Uri& uri) {
  CopyComponents(uri);
  text = uri.text;
  ComputeIsRelsPart();
}

OoxmlPartName* OoxmlPartName::FromUri(const Uri* uri) {
  if (!uri) return nullptr;
  auto* n = new OoxmlPartName();
  if (n) n->Init(*uri);
  return n;
}

// The caller owns the result. A text that fails to parse still gives a name, with valid 0 copied
// from temp.
OoxmlPartName* OoxmlPartName::FromText(const char* t) {
  Uri temp;
  temp.InitFromText(t);
  return FromUri(&temp);
}

// Setters do not refresh this flag; after a path change it must be computed again.
void OoxmlPartName::ComputeIsRelsPart() {
  relsPart = NormalisedPath().Find("_rels") >= 0 && FileName().Find(".rels") >= 0;
}

OoxText OoxmlPartName::FileName() {
  const OoxText& n = NormalisedPath();
  int32_t slash = n.FindLastChar('/');
  return slash < 0 ? n : n.Sub(uint32_t(slash) + 1);
}

// "/word/document.xml" gives "/word/_rels/document.xml.rels", and the package root "/" gives
// "/_rels/.rels".
OoxmlPartName* OoxmlPartName::RelsPartName() {
  if (NormalisedPath().Equals("/")) return FromText("/_rels/.rels");
  if (relsPart) return nullptr;
  const OoxText& n = NormalisedPath();
  int32_t slash = n.FindLastChar('/');
  OoxText folder = slash < 0 ? OoxText() : n.Sub(0, uint32_t(slash) + 1);
  OoxText name = PathJoin(PathJoin(folder, OoxText("_rels")), FileName());
  name.Append(".rels");
  return FromText(name.Data());
}

OoxText PathJoin(const OoxText& a, const OoxText& b) {
  if (a.Empty()) return b;
  OoxText out = a;
  bool aEnds = a.Last() == '/', bBegins = b.At(0) == '/';
  if (aEnds && bBegins) {
    out.Append(b.Data() + 1, b.Size() - 1);
  } else {
    if (!aEnds && !bBegins) out.Append('/');
    out.Append(b);
  }
  return out;
}

// Appends to out without clearing it: ",a,,b" adds "a", "" and "b", and an empty text adds one
// empty piece. If an append fails, the pieces already added stay in out.
void StrSplit(const OoxText& text, char separator, PmArray<OoxText*>* out) {
  uint32_t k = text.At(0) == separator && !text.Empty() ? 1 : 0;
  for (;;) {
    int32_t next = text.FindChar(separator, k);
    uint32_t end = next < 0 ? text.Size() : uint32_t(next);
    auto* piece = new OoxText(text.Data() + (k < text.Size() ? k : text.Size()), end > k ? end - k : 0);
    if (!out->Append(piece)) {
      delete piece;
      return;
    }
    if (next < 0) break;
    k = uint32_t(next) + 1;
  }
}

void StrSplitFree(PmArray<OoxText*>* pieces) {
  for (uint32_t i = 0; i < pieces->Count(); i++) delete (*pieces)[i];
  pieces->Resize(0);
}
