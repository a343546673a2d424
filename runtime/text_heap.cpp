// Blocks carry a small header with their size, so that the heap knows how many
// bytes are in use and the allocation limit of tests can be enforced.
#include "runtime/text_heap.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/error_report.h"
#include "runtime/form_runtime.h"
#include "runtime/gbk.h"

// Bounds of the program file's image as the linker lays it out: every constant
// text of the program lies inside, and no heap block ever does.
extern "C" char __executable_start[];  // NOLINT(bugprone-reserved-identifier): the linker's own name
extern "C" char _end[];

namespace rt {
namespace {

struct alignas(16) BlockHeader {
    std::int64_t size;
};

std::int64_t in_use = 0;
std::int64_t limit = -1;
const char* constant_begin = nullptr;
const char* constant_end = nullptr;

bool is_constant_text(const char* text)
{
    return constant_begin && std::less_equal<>{}(constant_begin, text) && std::less<>{}(text, constant_end);
}

}  // namespace

void init_text_heap()
{
    constant_begin = __executable_start;
    constant_end = _end;
}

std::int64_t text_heap_in_use() { return in_use; }

void set_allocation_limit(std::int64_t bytes) { limit = bytes; }

void* allocate_memory(std::int32_t bytes)
{
    void* block = nullptr;
    if (bytes >= 0 && (limit < 0 || in_use + bytes <= limit))
        block = std::malloc(sizeof(BlockHeader) + static_cast<std::size_t>(bytes));
    if (!block) {
        const std::string message = "分配 " + std::to_string(bytes) + " 字节内存失败!";
        report_runtime_error(qstring_to_gbk(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()))),
                             0, 0, 0);
    }
    static_cast<BlockHeader*>(block)->size = bytes;
    in_use += bytes;
    return static_cast<BlockHeader*>(block) + 1;
}

void free_text(char* text)
{
    if (!text || is_constant_text(text))
        return;
    BlockHeader* header = reinterpret_cast<BlockHeader*>(text) - 1;
    in_use -= header->size;
    std::free(header);
}

Text Text::copy_of(std::string_view bytes)
{
    Text t;
    if (bytes.empty())
        return t;
    t.data_ = static_cast<char*>(allocate_memory(static_cast<std::int32_t>(bytes.size() + 1)));
    std::memcpy(t.data_, bytes.data(), bytes.size());
    t.data_[bytes.size()] = '\0';
    t.size_ = bytes.size();
    return t;
}

Text::Text(Text&& other) noexcept : data_(other.data_), size_(other.size_)
{
    other.data_ = nullptr;
    other.size_ = 0;
}

Text& Text::operator=(Text&& other) noexcept
{
    if (this != &other) {
        free_text(data_);
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

Text::~Text() { free_text(data_); }

}  // namespace rt
