#include "Main.hpp"

#include "Fatal.hpp"
#include "HugePages.hpp"
#include "ModRun.hpp"
#include "Stream.hpp"
#include "Terminal.hpp"

#include <gmp.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Main {
namespace {

const char* const kAuthors = "Autori: dezvoltatorii proiectului quilo";
const char* const kWebAddress = "Pagina proiectului: vezi README.md din sursele quilo";

const char* const kOpening[] = {
    kAuthors,
    "21/aug/2009  -       Quilo        - Codename:MoonlitHarbor42",
    "Noutate:Operatorii logici SI &&, SAU || sunt implementati.",
    " Limitare: nu scrieti serii lungi de SAU si nici de SI cum ",
    "scrieti la adunare serii lungi de plus: 1+1+1+1+1 ori 1+2+7.",
};

const char* const kClosing[] = {
    "Programul a rulat ! ",
    kAuthors,
    kWebAddress,
    "21/aug/2009  -             - Codename:MoonlitHarbor42",
};

// A failed allocation is tried again for as long as memory could be given back.
void* gmpAllocate(size_t size) {
  void* p;
  while ((p = std::malloc(size)) == nullptr) HugePages::allocationFailed();
  return p;
}

void* gmpReallocate(void* old, size_t, size_t size) {
  void* p;
  while ((p = std::realloc(old, size)) == nullptr) HugePages::allocationFailed();
  return p;
}

void gmpFree(void* p, size_t) { std::free(p); }

[[noreturn]] void cannotOpen(const std::string& path, const char* kind, const char* reason) {
  Fatal::fatal(path + ": openFile: " + kind + " (" + reason + ")");
}

constexpr size_t kChunk = size_t{1} << 16;  // the least a read asks for beyond the file's size

// The whole content of the program file, one character per byte.
std::string readProgram(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    if (error == ENOENT || error == ENOTDIR) cannotOpen(path, "does not exist", std::strerror(error));
    if (error == EACCES || error == EPERM) cannotOpen(path, "permission denied", std::strerror(error));
    cannotOpen(path, "failed", std::strerror(error));
  }
  struct stat info {};
  size_t expected = 0;
  if (::fstat(fd, &info) == 0) {
    if (S_ISDIR(info.st_mode)) cannotOpen(path, "inappropriate type", "is a directory");
    if (S_ISREG(info.st_mode) && info.st_size > 0) expected = static_cast<size_t>(info.st_size);
  }
  // Read straight into the text, which has room for the file's size and one
  // byte more (a read there meets the end): no buffer on the stack.
  std::string text(expected + 1, '\0');
  size_t length = 0;
  for (;;) {
    if (length == text.size()) text.resize(std::max(2 * text.size(), kChunk));
    ssize_t n = Stream::readSome(fd, text.data() + length, text.size() - length);
    if (n < 0) {
      int error = errno;
      Fatal::fatal(path + ": readFile: failed (" + std::strerror(error) + ")");
    }
    if (n == 0) break;
    length += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(length);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(HugePages::allocationFailed);
  mp_set_memory_functions(gmpAllocate, gmpReallocate, gmpFree);

  for (const char* line : kOpening) Terminal::writeLine(line);
  if (argc < 2) Fatal::fatal("missing program file: the command line has no first word (index 1 is past its end)");
  std::string path = argv[1];
  bool showResult = argc > 2;
  std::string program = readProgram(path);
  Terminal::writeLine("Programul:" + path);
  Terminal::writeLine(program);

  ModRun::ResultLine result = ModRun::runpcommand(program, showResult);
  if (showResult) {
    result.write();
  } else {
    Terminal::writeLine("");
  }
  Terminal::writeLine("");
  for (const char* line : kClosing) Terminal::writeLine(line);
  Terminal::current().flush();
  // What the run built is left for the process's end to reclaim.
  std::exit(0);
}

}  // namespace Main
