#pragma once
// Builds small binary presentations in memory for tests: records and
// containers, Office Art shapes with anchors, properties and text, slides
// and masters, the document container with its slide lists, the persist
// directory, the user edit and the "Current User" stream, packed into a
// compound file by CfbBuilder. Options damage the structure on purpose.
//
//   PptDeck d;
//   d.AddMaster();
//   d.AddSlide({PptShape::Rect(1, 0, 0, 5760, 4320).Text(4, "A\rB")});
//   std::vector<uint8_t> file = d.Build();
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/cfb_builder.h"

namespace ppt_builder {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes* b, uint32_t v) {
  b->push_back(uint8_t(v));
  b->push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
inline Bytes Record(uint16_t type, const Bytes& body, uint16_t instance = 0, uint8_t version = 0) {
  Bytes b;
  Put16(&b, uint32_t(version) | uint32_t(instance) << 4);
  Put16(&b, type);
  Put32(&b, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
inline Bytes Container(uint16_t type, const Bytes& children, uint16_t instance = 0) {
  return Record(type, children, instance, 0xF);
}
inline Bytes U32s(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) Put32(&b, v);
  return b;
}
inline Bytes Units(const std::u16string& s) {
  Bytes b;
  for (char16_t c : s) Put16(&b, c);
  return b;
}

// One Office Art shape container.
struct PptShape {
  uint16_t type = 1;
  uint32_t id = 1025;
  uint32_t flags = 0xA00;  // has anchor, has shape type
  Bytes anchor;            // client anchor body (8 or 16 bytes)
  Bytes childAnchor;       // child anchor body (16 bytes)
  std::vector<std::pair<uint16_t, uint32_t>> props;
  Bytes complexData;
  Bytes textbox;     // children of the client textbox
  Bytes clientData;  // children of the client data

  static PptShape Rect(uint32_t id, int16_t top, int16_t left, int16_t right, int16_t bottom, uint16_t type = 1) {
    PptShape s;
    s.type = type;
    s.id = id;
    Put16(&s.anchor, uint16_t(top));
    Put16(&s.anchor, uint16_t(left));
    Put16(&s.anchor, uint16_t(right));
    Put16(&s.anchor, uint16_t(bottom));
    return s;
  }
  PptShape& Prop(uint16_t id, uint32_t value) {
    props.push_back({id, value});
    return *this;
  }
  // A complex property: its bytes go after the entries.
  PptShape& Complex(uint16_t id, const Bytes& data) {
    props.push_back({uint16_t(id | 0x8000), uint32_t(data.size())});
    complexData.insert(complexData.end(), data.begin(), data.end());
    return *this;
  }
  // Text of a text type, as TextCharsAtom, with optional run records after.
  PptShape& Text(uint32_t textType, const std::u16string& text, const Bytes& after = {}) {
    textbox = Cat({Record(3999, U32s({textType})), Record(4000, Units(text)), after});
    return *this;
  }
  PptShape& BytesText(uint32_t textType, const std::string& text) {
    textbox = Cat({Record(3999, U32s({textType})), Record(4008, Bytes(text.begin(), text.end()))});
    return *this;
  }
  Bytes Build() const {
    Bytes fsp = U32s({id, flags});
    Bytes opt;
    for (const auto& p : props) {
      Put16(&opt, p.first);
      Put32(&opt, p.second);
    }
    opt.insert(opt.end(), complexData.begin(), complexData.end());
    Bytes body = Record(0xF00A, fsp, type, 2);
    if (!props.empty()) body = Cat({body, Record(0xF00B, opt, uint16_t(props.size()), 3)});
    if (!childAnchor.empty()) body = Cat({body, Record(0xF00F, childAnchor)});
    if (!anchor.empty()) body = Cat({body, Record(0xF010, anchor)});
    if (!clientData.empty()) body = Cat({body, Container(0xF011, clientData)});
    if (!textbox.empty()) body = Cat({body, Container(0xF00D, textbox)});
    return Container(0xF004, body);
  }
};

// A group: its own shape record, then the children (shapes or groups).
inline Bytes Group(const PptShape& own, const std::vector<Bytes>& children) {
  Bytes body = own.Build();
  for (const Bytes& c : children) body = Cat({body, c});
  return Container(0xF003, body);
}

struct PptSlideSpec {
  std::vector<Bytes> shapes;  // built shape or group containers
  uint32_t masterId = 0x80000001;
  uint32_t layoutGeometry = 1;
  uint16_t slideFlags = 0;
  int32_t drawingId = -1;  // -1: the slide's position + 1
  bool notesAtomOnly = false;
  Bytes extra;  // more children of the slide container
  Bytes listText;  // records after the slide's persist atom in the slide list
};

class PptDeck {
 public:
  // Options that damage or vary the structure.
  uint32_t currentUserSize = 20;
  uint32_t currentUserToken = 0xE391C05F;
  Bytes currentUserOverride;  // the whole "Current User" stream in place of the atom
  int64_t persistSeedOverride = -1;
  int64_t docRefOverride = -1;
  bool withEnvironment = true;
  bool withFontEntity = true;
  bool withPowerPointStream = true;
  bool encryptedSummary = false;
  Bytes extraDocChildren;
  Bytes masterStyleAtoms;             // TextMasterStyleAtoms of the main master
  std::vector<Bytes> extraPersistDirs;  // bodies of further directories (after the first)
  std::vector<uint32_t> slideRefOverride;  // persist reference per slide
  std::vector<std::u16string> fonts = {u"Arial"};
  std::vector<uint8_t> fontCharsets;  // the i-th font's character set, 0 (ANSI) when not given
  int32_t slideWidth = 5760, slideHeight = 4320;

  void AddMaster(std::vector<Bytes> shapes = {}) {
    PptSlideSpec m;
    m.shapes = std::move(shapes);
    m.masterId = 0;
    m.layoutGeometry = 0;
    masters_.push_back(std::move(m));
  }
  void AddSlide(PptSlideSpec slide) { slides_.push_back(std::move(slide)); }
  void AddSlide(std::vector<Bytes> shapes) {
    PptSlideSpec s;
    s.shapes = std::move(shapes);
    slides_.push_back(std::move(s));
  }

  Bytes DocumentStream() {
    // Persist ids: 1 the document, then the masters, then the slides.
    const uint32_t masterBase = 2;
    const uint32_t slideBase = masterBase + uint32_t(masters_.size());
    std::vector<Bytes> containers;
    for (size_t i = 0; i < masters_.size(); i++) containers.push_back(SlideContainer(masters_[i], int32_t(i), true));
    for (size_t i = 0; i < slides_.size(); i++)
      containers.push_back(SlideContainer(slides_[i], int32_t(masters_.size() + i), false));
    Bytes docAtom;
    Put32(&docAtom, uint32_t(slideWidth));
    Put32(&docAtom, uint32_t(slideHeight));
    Put32(&docAtom, 4320);
    Put32(&docAtom, 5760);
    Put32(&docAtom, 1);
    Put32(&docAtom, 2);
    Put32(&docAtom, 1);
    Put32(&docAtom, 2);
    Put32(&docAtom, 0);
    Put32(&docAtom, 0);
    Put16(&docAtom, 1);
    Put16(&docAtom, 0);
    docAtom.insert(docAtom.end(), {0, 0, 0, 1});
    Bytes children = Record(1001, docAtom, 0, 1);
    if (withEnvironment) {
      Bytes fc;
      if (withFontEntity) {
        for (size_t i = 0; i < fonts.size(); i++) {
          Bytes fe = Units(fonts[i]);
          fe.resize(64, 0);
          const uint8_t charset = i < fontCharsets.size() ? fontCharsets[i] : 0;
          fe.insert(fe.end(), {charset, 0, 0, 0x22});
          fc = Cat({fc, Record(4023, fe)});
        }
      }
      children = Cat({children, Container(1010, Container(2005, fc))});
    }
    Bytes masterList, slideList;
    for (size_t i = 0; i < masters_.size(); i++)
      masterList = Cat({masterList, Record(1011, U32s({uint32_t(masterBase + i), 0, 0, 0x80000001u + uint32_t(i)}))});
    for (size_t i = 0; i < slides_.size(); i++) {
      uint32_t ref = i < slideRefOverride.size() ? slideRefOverride[i] : slideBase + uint32_t(i);
      slideList = Cat({slideList, Record(1011, U32s({ref, 0, 0, 256 + uint32_t(i)})), slides_[i].listText});
    }
    children = Cat({children, Container(4080, masterList, 1), Container(4080, slideList, 0), extraDocChildren});
    Bytes doc = Container(1000, children);
    // Offsets.
    std::vector<uint32_t> offsets = {0, 0};
    Bytes stream = doc;
    for (const Bytes& c : containers) {
      offsets.push_back(uint32_t(stream.size()));
      stream = Cat({stream, c});
    }
    offsets[1] = 0;
    const uint32_t count = uint32_t(offsets.size() - 1);
    Bytes dir;
    Put32(&dir, 1 | count << 20);
    for (uint32_t i = 1; i <= count; i++) Put32(&dir, offsets[i]);
    const uint32_t dirOffset = uint32_t(stream.size());
    stream = Cat({stream, Record(6002, dir)});
    for (const Bytes& extra : extraPersistDirs) stream = Cat({stream, Record(6002, extra)});
    const uint32_t seed = persistSeedOverride >= 0 ? uint32_t(persistSeedOverride) : count;
    const uint32_t docRef = docRefOverride >= 0 ? uint32_t(docRefOverride) : 1;
    editOffset_ = uint32_t(stream.size());
    Bytes edit = U32s({256, 0x03000000, 0, dirOffset, docRef, seed});
    Put16(&edit, 1);
    Put16(&edit, 0);
    stream = Cat({stream, Record(4085, edit)});
    return stream;
  }

  Bytes CurrentUserStream() const {
    if (!currentUserOverride.empty()) return currentUserOverride;
    Bytes cu = U32s({currentUserSize, currentUserToken, editOffset_});
    Put16(&cu, 4);
    Put16(&cu, 0x3F4);
    cu.insert(cu.end(), {3, 0});
    Put16(&cu, 0);
    cu.insert(cu.end(), {'u', 's', 'e', 'r'});
    return Record(4086, cu);
  }

  Bytes Build() {
    CfbBuilder b;
    Bytes doc = DocumentStream();
    if (withPowerPointStream) b.AddStream("PowerPoint Document", doc);
    b.AddStream("Current User", CurrentUserStream());
    if (encryptedSummary) b.AddStream("EncryptedSummary", Bytes(16, 0));
    if (!pictures.empty()) b.AddStream("Pictures", pictures);
    return b.Build();
  }

  Bytes pictures;

 private:
  Bytes SlideContainer(const PptSlideSpec& s, int32_t position, bool master) const {
    Bytes atom = U32s({s.layoutGeometry});
    atom.insert(atom.end(), 8, 0);
    Put32(&atom, master ? 0 : s.masterId);
    Put32(&atom, 0);
    Put16(&atom, s.slideFlags);
    Put16(&atom, 0);
    Bytes first = s.notesAtomOnly ? Record(1009, U32s({0, 0})) : Record(1007, atom, 0, 2);
    PptShape own;
    own.type = 0;
    own.id = uint32_t(1024 * (position + 1));
    own.flags = 5;  // group, patriarch
    Bytes patriarch = own.Build();
    Bytes group = patriarch;
    for (const Bytes& sh : s.shapes) group = Cat({group, sh});
    const int32_t drawing = s.drawingId >= 0 ? s.drawingId : position + 1;
    Bytes dg = Container(0xF002, Cat({Record(0xF008, U32s({uint32_t(s.shapes.size() + 1), 0}), uint16_t(drawing)),
                                      Container(0xF003, group)}));
    Bytes body = Cat({first, Container(1036, dg), s.extra});
    if (master) body = Cat({body, masterStyleAtoms});
    return Container(master ? 1016 : 1006, body);
  }

  std::vector<PptSlideSpec> masters_;
  std::vector<PptSlideSpec> slides_;
  uint32_t editOffset_ = 0;
};

}  // namespace ppt_builder
