// Writes the resource table's translatable texts as a C++ file of QT_TRANSLATE_NOOP entries,
// so that lupdate finds them beside the Qt backend's own texts. The table is code, not a
// file lupdate could read: this tool reads it as the program registers it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/system/ResourceTexts.h"
#include "res/ProgramResources.h"

namespace {

std::string CLiteral(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
    return 64;
  }
  RegisterProgramResources();
  std::string text =
      "// Made by catalogtexts from the resource table; lupdate reads it, nothing compiles it.\n"
      "#define QT_TRANSLATE_NOOP(context, text) text\n"
      "static const char* const kTexts[] = {\n";
  for (const ResourceText& t : TranslatableTexts())
    text += "    QT_TRANSLATE_NOOP(" + CLiteral(t.context) + ", " + CLiteral(t.text) + "),\n";
  text += "};\n";
  // Written only when it changed, so that nothing that depends on it runs again for nothing.
  std::ifstream in(argv[1], std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (before == text) return 0;
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "catalogtexts: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
