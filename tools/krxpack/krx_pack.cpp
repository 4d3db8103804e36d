// krx-pack: writes the packed data file "krxcode.dat" from member files.
//   krx-pack OUTPUT MEMBER...
// Each member is stored under its file name (without folders), in the
// order given. Layout, little-endian: u16 member count; per member u16 name
// length, the name, u32 size, u32 absolute offset; then the member bytes.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t kNameMax = 259;
constexpr size_t kMaxMembers = 0xFFFF;

void PutU16(std::string* out, uint32_t v) {
  out->push_back(char(v & 0xFF));
  out->push_back(char((v >> 8) & 0xFF));
}
void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; i++) out->push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: krx-pack OUTPUT MEMBER...\n");
    return 2;
  }
  struct Member {
    std::string name, data;
  };
  std::vector<Member> members;
  for (int i = 2; i < argc; i++) {
    std::string path = argv[i];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "krx-pack: cannot read %s\n", path.c_str());
      return 1;
    }
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > kNameMax) {
      std::fprintf(stderr, "krx-pack: member name too long: %s\n", name.c_str());
      return 1;
    }
    members.push_back({name, std::string(std::istreambuf_iterator<char>(in), {})});
  }
  if (members.size() > kMaxMembers) {
    std::fprintf(stderr, "krx-pack: too many members\n");
    return 1;
  }
  size_t directory = 2;
  for (const Member& m : members) directory += 2 + m.name.size() + 8;
  std::string out;
  PutU16(&out, uint32_t(members.size()));
  uint64_t offset = directory;
  for (const Member& m : members) {
    PutU16(&out, uint32_t(m.name.size()));
    out += m.name;
    PutU32(&out, uint32_t(m.data.size()));
    PutU32(&out, uint32_t(offset));
    offset += m.data.size();
  }
  if (offset > 0xFFFFFFFFu) {
    std::fprintf(stderr, "krx-pack: members exceed 4 GB\n");
    return 1;
  }
  for (const Member& m : members) out += m.data;
  std::ofstream file(argv[1], std::ios::binary);
  file.write(out.data(), std::streamsize(out.size()));
  return file ? 0 : 1;
}
