// Tables: columns as wide as their widest cell, narrowed from the widest down when the table
// does not fit; a cut cell ends in "…". Cells are separated by " │ ", the header underlined.

#include <cmark-gfm-core-extensions.h>

#include <algorithm>
#include <numeric>

#include "base/text_width.h"
#include "markdown/renderer.h"
#include "style/ansi.h"

namespace markdown {

namespace {

constexpr std::string_view kSeparator = " │ ";
// In cells, not bytes: "│" takes three bytes in UTF-8, so kSeparator.size() would be 5.
constexpr int kSeparatorWidth = 3;

struct Row {
  bool header = false;
  std::vector<std::string> cells;
};

// text fitted into width cells, aligned 'l', 'c' or 'r' (anything else: left).
std::string Fit(const std::string& text, int width, uint8_t align) {
  std::string cell = text;
  if (base::DisplayWidth(cell) > width) {
    // One cell is kept for the "…", so "name" at width 3 becomes "na…"; at width 1 the marker is
    // dropped in favour of the text.
    cell = width > 1 ? style::Truncate(cell, width - 1) + "…" : style::Truncate(cell, width);
  }
  const int room = std::max(width - base::DisplayWidth(cell), 0);
  // When centring, an odd cell goes to the right: room 3 gives 1 left and 2 right.
  const int left = align == 'r' ? room : align == 'c' ? room / 2 : 0;
  return std::string(static_cast<size_t>(left), ' ') + cell +
         std::string(static_cast<size_t>(room - left), ' ');
}

}  // namespace

// Works in two passes, because widths depend on every row: the first collects the styled cells,
// the second draws them once the widths are settled.
void Renderer::Table(cmark_node* table, int width, std::vector<std::string>& out) {
  const TableStyle& sheet = options_.sheet.table;
  const size_t columns = cmark_gfm_extensions_get_table_columns(table);
  const uint8_t* aligns = cmark_gfm_extensions_get_table_alignments(table);
  // Also keeps the unsigned columns - 1 below from wrapping.
  if (columns == 0) {
    return;
  }
  std::vector<Row> rows;
  for (cmark_node* row = cmark_node_first_child(table); row != nullptr;
       row = cmark_node_next(row)) {
    Row cells;
    cells.header = cmark_gfm_extensions_get_table_row_is_header(row) != 0;
    const std::string open = Sgr(cells.header ? sheet.header : sheet.cell);
    for (cmark_node* cell = cmark_node_first_child(row);
         cell != nullptr && cells.cells.size() < columns; cell = cmark_node_next(cell)) {
      std::string text = Inlines(cell, open);
      // A hard break would split the row, which has to stay one line.
      std::replace(text.begin(), text.end(), '\n', ' ');
      cells.cells.push_back(std::move(text));
    }
    // Short rows are filled with empty cells, so that indexing by column is valid in every row.
    cells.cells.resize(columns);
    rows.push_back(std::move(cells));
  }
  std::vector<int> widths(columns, 1);
  for (const Row& row : rows) {
    for (size_t c = 0; c < columns; ++c) {
      widths[c] = std::max(widths[c], base::DisplayWidth(row.cells[c]));
    }
  }
  const int separators = kSeparatorWidth * static_cast<int>(columns - 1);
  // Takes one cell at a time from the widest column, the leftmost among equals. Widths 8 and 4 at
  // width 10 start at 15 in all and go down to 4 and 4, then 3 and 4. Once every column is at 1
  // the loop gives up and the table stays too wide.
  while (std::accumulate(widths.begin(), widths.end(), separators) > width) {
    const auto widest = std::max_element(widths.begin(), widths.end());
    if (*widest <= 1) {
      break;
    }
    --*widest;
  }
  const std::string border_on = Sgr(sheet.border);
  const std::string border_off = border_on.empty() ? "" : std::string(Reset());
  for (const Row& row : rows) {
    const std::string on = Sgr(row.header ? sheet.header : sheet.cell);
    const std::string off = on.empty() ? "" : std::string(Reset());
    std::string line;
    for (size_t c = 0; c < columns; ++c) {
      if (c > 0) {
        line += border_on + std::string(kSeparator) + border_off;
      }
      // The style encloses the fitted cell, so padding gets its background too.
      line += on + Fit(row.cells[c], widths[c], aligns == nullptr ? 0 : aligns[c]) + off;
    }
    out.push_back(std::move(line));
    if (row.header) {
      std::string rule;
      for (size_t c = 0; c < columns; ++c) {
        if (c > 0) {
          // As wide as kSeparator, which puts "┼" under "│": widths 3 and 4 give four dashes, the
          // cross and five dashes.
          rule += "─┼─";
        }
        for (int i = 0; i < widths[c]; ++i) {
          rule += "─";
        }
      }
      out.push_back(border_on + rule + border_off);
    }
  }
}

}  // namespace markdown
