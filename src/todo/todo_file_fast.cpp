#include "todo/todo_file_fast.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "base/time.h"
#include "todo/todo_file.h"

namespace todo {

namespace {

// The text line by line; every line the encoder writes ends in a line feed.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }

  // The next line without its line feed, not consumed; nothing at the end of the text or for a
  // last line without a line feed.
  std::optional<std::string_view> Peek() const {
    const size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) {
      return std::nullopt;
    }
    return text_.substr(pos_, end - pos_);
  }

  // Consumes the line Peek returned.
  void Skip(std::string_view line) { pos_ += line.size() + 1; }

  // What follows prefix on the next line, consuming that line; nothing when it does not open
  // with prefix.
  std::optional<std::string_view> TakeValue(std::string_view prefix) {
    const std::optional<std::string_view> line = Peek();
    if (!line || !line->starts_with(prefix)) {
      return std::nullopt;
    }
    Skip(*line);
    return line->substr(prefix.size());
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

void AppendUTF8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The value of exactly `count` hexadecimal digits at text[pos...], or nothing.
std::optional<char32_t> HexDigits(std::string_view text, size_t pos, size_t count) {
  if (pos + count > text.size()) {
    return std::nullopt;
  }
  char32_t value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

// A double-quoted scalar filling the whole of raw, with the escapes base::YamlDoubleQuoted
// writes; false for anything else.
bool DecodeDoubleQuoted(std::string_view raw, std::string& out) {
  if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') {
    return false;
  }
  const std::string_view body = raw.substr(1, raw.size() - 2);
  out.clear();
  out.reserve(body.size());
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '"') {
      return false;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == body.size()) {
      return false;
    }
    size_t hex_count = 0;
    switch (body[i]) {
      case '"':
      case '\\':
        out += body[i];
        continue;
      case 'n':
        out += '\n';
        continue;
      case 't':
        out += '\t';
        continue;
      case 'r':
        out += '\r';
        continue;
      case '0':
        out += '\0';
        continue;
      case 'x':
        hex_count = 2;
        break;
      case 'u':
        hex_count = 4;
        break;
      default:
        return false;
    }
    const std::optional<char32_t> code = HexDigits(body, i + 1, hex_count);
    if (!code) {
      return false;
    }
    AppendUTF8(out, *code);
    i += hex_count;
  }
  return true;
}

// A plain or double-quoted scalar. A plain one is taken as it stands: if a YAML reader would
// read it otherwise, the encoder would have quoted it and the final comparison refuses the file.
bool DecodeScalar(std::string_view raw, std::string& out) {
  if (!raw.empty() && raw.front() == '"') {
    return DecodeDoubleQuoted(raw, out);
  }
  out.assign(raw);
  return true;
}

// The literal block whose header ("|-", "|" or "|+") has been read, its lines indented by four
// spaces; consumes the block's lines, empty ones included.
bool DecodeLiteralBlock(std::string_view header, Lines& lines, std::string& out) {
  if (header != "|-" && header != "|" && header != "|+") {
    return false;
  }
  out.clear();
  size_t empty_run = 0;
  bool has_content = false;
  while (const std::optional<std::string_view> line = lines.Peek()) {
    if (line->empty()) {
      ++empty_run;
      lines.Skip(*line);
      continue;
    }
    if (!line->starts_with("    ")) {
      break;
    }
    out.append(has_content ? empty_run + 1 : empty_run, '\n');
    out += line->substr(4);
    has_content = true;
    empty_run = 0;
    lines.Skip(*line);
  }
  // Chomping: "|-" drops the final line feed, "|" keeps one, "|+" keeps the empty lines too.
  if (header == "|") {
    out += '\n';
  } else if (header == "|+") {
    out.append(empty_run + 1, '\n');
  }
  return has_content;
}

// The value of the decimal digits text[pos, pos + count), or -1.
int Decimal(std::string_view text, size_t pos, size_t count) {
  if (pos + count > text.size()) {
    return -1;
  }
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return -1;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// A timestamp in the one form base::FormatRFC3339 writes, "2025-03-14T09:30:15.5Z"; any other
// form, which a YAML reader must read, is refused. Parsed here rather than by
// base::ParseRFC3339, which accepts every form and so costs a large part of reading the file.
bool DecodeTime(std::string_view raw, base::TimePoint& out) {
  constexpr std::string_view kShape = "0000-00-00T00:00:00";
  if (raw.size() < kShape.size() + 1 || raw.back() != 'Z' || raw[4] != '-' || raw[7] != '-' ||
      raw[10] != 'T' || raw[13] != ':' || raw[16] != ':') {
    return false;
  }
  const int year = Decimal(raw, 0, 4);
  const int month = Decimal(raw, 5, 2);
  const int day = Decimal(raw, 8, 2);
  const int hour = Decimal(raw, 11, 2);
  const int minute = Decimal(raw, 14, 2);
  const int second = Decimal(raw, 17, 2);
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  if (year < 0 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || !date.ok()) {
    return false;
  }
  int64_t nanos = 0;
  const std::string_view fraction = raw.substr(kShape.size(), raw.size() - kShape.size() - 1);
  if (!fraction.empty()) {
    const size_t digits = fraction.size() - 1;
    if (fraction.front() != '.' || digits == 0 || digits > 9) {
      return false;
    }
    for (size_t i = 1; i < fraction.size(); ++i) {
      if (fraction[i] < '0' || fraction[i] > '9') {
        return false;
      }
      nanos = nanos * 10 + (fraction[i] - '0');
    }
    for (size_t i = digits; i < 9; ++i) {
      nanos *= 10;
    }
  }
  const std::optional<base::TimePoint> time =
      base::TimeFromUTC(date, std::chrono::hours(hour) + std::chrono::minutes(minute) +
                                  std::chrono::seconds(second) + std::chrono::nanoseconds(nanos));
  if (!time) {
    return false;
  }
  out = *time;
  return true;
}

// One item in the encoder's key order, optional keys only where it writes them.
bool DecodeItem(Lines& lines, Item& item) {
  const std::optional<std::string_view> id = lines.TakeValue("- id: ");
  if (!id || !DecodeScalar(*id, item.ID)) {
    return false;
  }
  const std::optional<std::string_view> text = lines.TakeValue("  text: ");
  if (!text) {
    return false;
  }
  const bool text_read = text->starts_with('|') ? DecodeLiteralBlock(*text, lines, item.Text)
                                                : DecodeScalar(*text, item.Text);
  if (!text_read) {
    return false;
  }
  const std::optional<std::string_view> status = lines.TakeValue("  status: ");
  std::string status_text;
  if (!status || !DecodeScalar(*status, status_text)) {
    return false;
  }
  item.Status = Status(std::move(status_text));
  const std::optional<std::string_view> created = lines.TakeValue("  created_at: ");
  const std::optional<std::string_view> updated = lines.TakeValue("  updated_at: ");
  if (!created || !updated || !DecodeTime(*created, item.CreatedAt) ||
      !DecodeTime(*updated, item.UpdatedAt)) {
    return false;
  }
  if (const std::optional<std::string_view> completed = lines.TakeValue("  completed_at: ")) {
    base::TimePoint time;
    if (!DecodeTime(*completed, time)) {
      return false;
    }
    item.Completed = time;
  }
  if (const std::optional<std::string_view> session = lines.TakeValue("  session_id: ")) {
    if (!DecodeScalar(*session, item.SessionID)) {
      return false;
    }
  }
  if (const std::optional<std::string_view> branch = lines.TakeValue("  branch: ")) {
    if (!DecodeScalar(*branch, item.Branch)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<Item>> DecodeWrittenTodoFile(std::string_view text) {
  std::vector<Item> items;
  if (text != "[]\n") {
    Lines lines(text);
    while (!lines.AtEnd()) {
      Item item;
      if (!DecodeItem(lines, item)) {
        return std::nullopt;
      }
      items.push_back(std::move(item));
    }
  }
  // The proof that the layout was the encoder's: anything read in a way a YAML reader would not
  // read it encodes differently.
  if (EncodeTodoFile(items) != text) {
    return std::nullopt;
  }
  return items;
}

}  // namespace todo
