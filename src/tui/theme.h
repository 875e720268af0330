/*
 * Defines the frame shape, text colours, badges and boxes the screens draw with. The small helpers
 * in theme_detail each build a partial style, and many constants finish it with chained calls; a
 * chained call returns a changed copy, so extending one style leaves its source as it was. Padding
 * and frames add cells around the text, so a change to them also changes how much room a view has
 * left for its content.
 */
#pragma once

// The terminal UI's one fixed theme. Every style is a compile-time constant: built once, never
// changed, read by every view without locking. A view that needs a variant copies a style and
// changes one attribute where it uses it.

#include "style/style.h"

namespace tui {

// The only frame shape of the terminal UI: "─" and "│" edges, "╭", "╮", "╰", "╯" corners.
inline constexpr style::Border roundedBorder = style::kRoundedBorder;

namespace theme_detail {

// Under a true-colour profile the hex digits become decimal parts: "#FFD166" is drawn as
// 255;209;102.
constexpr style::Style Fg(std::string_view hex) {
  return style::Style().Foreground(hex);
}
constexpr style::Style BoldFg(std::string_view hex) {
  return Fg(hex).Bold();
}
// A rounded frame in the terminal's default colour.
constexpr style::Style Framed() {
  return style::Style().Frame(roundedBorder);
}
// Colours the edges only; the text inside keeps the terminal's default colour unless a style adds
// Foreground.
constexpr style::Style FramedIn(std::string_view hex) {
  return Framed().FrameForeground(hex);
}
// Padding 0/1: one blank cell left and right; 0/2: two cells.
constexpr style::Style Pad(int horizontal) {
  return style::Style().Padding(0, horizontal);
}
// White text on a coloured background, one blank cell either side.
constexpr style::Style Badge(std::string_view background) {
  return Pad(1).Background(background).Foreground("#FFFFFF");
}

}  // namespace theme_detail

inline constexpr style::Style listHeaderStyle = theme_detail::BoldFg("#FFFFFF");
inline constexpr style::Style listSelectedRowStyle = style::Style().Reverse();
inline constexpr style::Style titleStyle = theme_detail::BoldFg("#FFFFFF");
inline constexpr style::Style statusActiveStyle = theme_detail::Fg("#00FF00");
inline constexpr style::Style statusClosedStyle = theme_detail::Fg("#808080");
// Two edges and two padding cells take 4 cells of the width: "hi" becomes a block 6 cells wide and
// 3 lines high.
inline constexpr style::Style panelStyle = theme_detail::Framed().Padding(0, 1);
// The timeline adds Foreground in this same colour for a blocker's card; its own copy of the hex
// value has to change with this one for frame, rail and text to match.
inline constexpr style::Style blockerBoxStyle = theme_detail::FramedIn("#FF6600").Padding(0, 1);
inline constexpr style::Style blockerLabelStyle = theme_detail::BoldFg("#FF6600");
// Shares its padding with the selected and hover styles, so a palette item keeps its width and its
// text does not shift when its state changes.
inline constexpr style::Style paletteItemStyle = theme_detail::Pad(1);
inline constexpr style::Style paletteSelectedStyle = theme_detail::Badge("#444444");
inline constexpr style::Style blockerBadgeStyle = theme_detail::Badge("#AA0000");
inline constexpr style::Style todoBadgeStyle = theme_detail::Badge("#15803D");
inline constexpr style::Style composerTextStyle = theme_detail::Fg("#FFFFFF");
inline constexpr style::Style paletteHoverStyle = theme_detail::Badge("#333333");
inline constexpr style::Style paletteBoxStyle = theme_detail::FramedIn("#666666");
inline constexpr style::Style helpCardStyle = theme_detail::FramedIn("#666666").Padding(0, 2);
inline constexpr style::Style overlayDimStyle = theme_detail::Fg("#555555").Faint();
inline constexpr style::Style helpTitleStyle = theme_detail::BoldFg("#FFFFFF");
inline constexpr style::Style helpKeyStyle = theme_detail::Fg("#81A1C1");
inline constexpr style::Style helpDescStyle = theme_detail::Fg("#AAAAAA");
inline constexpr style::Style helpSectionTitleStyle = theme_detail::BoldFg("#FFFFFF");
inline constexpr style::Style helpSeparatorStyle = theme_detail::Fg("#555555");
inline constexpr style::Style helpHintStyle = theme_detail::Fg("#555555");
// Width counts the padding but not a frame, so 78 cells are left for the text, and shorter text is
// filled up to 80.
inline constexpr style::Style errorStyle = theme_detail::Badge("#AA0000").Width(80);
inline constexpr style::Style mutedStyle = theme_detail::Fg("#808080");
// Must add as many cells and lines as blockerBoxStyle and selectedEventBoxStyle: Reselect in the
// timeline overwrites a card's lines in place, which works only while all three frames give the
// same height.
inline constexpr style::Style eventBoxStyle = theme_detail::Framed().Padding(0, 1);
inline constexpr style::Style bodyTextStyle = theme_detail::Fg("#DDDDDD");
inline constexpr style::Style metaStyle = theme_detail::Fg("#AAAAAA");
// The timeline replaces this colour through Foreground for each rail it draws, the plain one
// included, so a new colour here alone does not show there.
inline constexpr style::Style timelineRailStyle = theme_detail::Fg("#555555");
inline constexpr style::Style selectionStyle = style::Style().Reverse();
inline constexpr style::Style cursorStyle = style::Style().Reverse();
// Bold is all that tells this from cursorStyle and selectionStyle, which are both plain reverse.
inline constexpr style::Style selectedCursorStyle = style::Style().Reverse().Bold();
inline constexpr style::Style sessionIDStyle = theme_detail::Fg("#888888");
inline constexpr style::Style paletteInputBoxStyle = theme_detail::FramedIn("#666666");
inline constexpr style::Style handoffTitleStyle = theme_detail::BoldFg("#FFFFFF");
inline constexpr style::Style handoffButtonsStyle = theme_detail::Fg("#AAAAAA");
inline constexpr style::Style promptBoxStyle = theme_detail::FramedIn("#666666");
inline constexpr style::Style searchBoxStyle = theme_detail::FramedIn("#666666");
inline constexpr style::Style searchMatchStyle =
    theme_detail::BoldFg("#111111").Background("#FFD166");
inline constexpr style::Style activeSearchMatchStyle =
    theme_detail::BoldFg("#0B1020").Background("#7DD3FC");
inline constexpr style::Style warningBoxStyle = theme_detail::FramedIn("#FFAA00");
inline constexpr style::Style selectedEventBoxStyle =
    theme_detail::FramedIn("#7DD3FC").Padding(0, 1);
inline constexpr style::Style todoBoxStyle = theme_detail::FramedIn("#4B5563").Padding(0, 2);
inline constexpr style::Style todoTitleStyle = theme_detail::BoldFg("#FFFFFF");
inline constexpr style::Style todoAccentStyle = theme_detail::Fg("#7DD3FC");
inline constexpr style::Style todoMutedStyle = theme_detail::Fg("#6B7280");
inline constexpr style::Style todoHintStyle = theme_detail::Fg("#A7F3D0");
inline constexpr style::Style todoSelectedRowStyle =
    theme_detail::Fg("#FFFFFF").Background("#1F2937");
inline constexpr style::Style todoNumberStyle = theme_detail::Fg("#93C5FD");
inline constexpr style::Style todoOpenCheckStyle = theme_detail::Fg("#9CA3AF");
inline constexpr style::Style todoDoneCheckStyle = theme_detail::BoldFg("#22C55E");
inline constexpr style::Style todoDoneTextStyle = theme_detail::Fg("#848B9A");
inline constexpr style::Style todoListHeadingStyle = theme_detail::BoldFg("#23FF6C");
inline constexpr style::Style todoGroupHeadingStyle = theme_detail::BoldFg("#E5E7EB");
inline constexpr style::Style changesHeadingStyle = theme_detail::BoldFg("#FF2DA1");
inline constexpr style::Style todoEmptyTitleStyle = theme_detail::BoldFg("#FFFFFF");

}  // namespace tui
