#pragma once

namespace qm::ui {

// Kinds of band and panel items. The windows set and test these numbers directly (ranges such as
// "500 to 699" are part of the shared routines), so an item's kind is a plain int and these are
// the names of the codes in use.
namespace ItemType {
// Bands and side bars.
inline constexpr int ToggleButton = 101;  // a tick shown as a pressed button
inline constexpr int OptionToggle = 102;  // exclusive choice of a side bar
inline constexpr int Spacer = 103;
inline constexpr int Separator = 104;
inline constexpr int DropDownMenu = 105;
inline constexpr int SplitButton = 106;  // button with a drop-down of sub-items
inline constexpr int Button = 107;
inline constexpr int Heading = 108;  // heading, caption line or picture item
// Sub-items of a drop-down menu.
inline constexpr int MenuCommand = 200;
inline constexpr int MenuTick = 201;
inline constexpr int MenuOption = 202;
// Status bar.
inline constexpr int StatusText = 300;
inline constexpr int StatusProgress = 307;  // value: the percentage
inline constexpr int StatusMessage = 311;
// Sheets: check boxes are 500 to 599, option buttons 600 to 699; these are the usual ones.
inline constexpr int CheckBox = 505;
inline constexpr int OptionButton = 605;
inline constexpr int Colour = 800;
inline constexpr int ListEntry = 901;  // entry of a drop-down list
inline constexpr int TitleLine = 905;
inline constexpr int ClickableHeading = 1100;
inline constexpr int Picture = 1103;
inline constexpr int HiddenValue = 1201;  // read-only value holder
inline constexpr int TextEntry = 1204;
inline constexpr int Group = 1300;  // folding group of a sheet
inline constexpr int Text = 1400;
inline constexpr int MaskedText = 1402;
inline constexpr int Number = 1404;  // figures and amounts
inline constexpr int MultiLineText = 1406;
inline constexpr int TextWithButton = 1408;  // amount or text with a button
inline constexpr int DropDownList = 1500;    // a value chosen among its entries
inline constexpr int TextDropDown = 1502;    // free text with a drop-down (dates, months, lists)
}  // namespace ItemType

inline bool isCheckBoxType(int type) {
    return type >= 500 && type <= 599;
}
inline bool isOptionButtonType(int type) {
    return type >= 600 && type <= 699;
}
// Items that are ticked or not: the shared routines treat these alike.
inline bool isTickType(int type) {
    return type == ItemType::ToggleButton || type == ItemType::OptionToggle ||
           type == ItemType::MenuTick || type == ItemType::MenuOption ||
           (type >= 500 && type <= 699);
}
// Ticks that exclude each other among neighbours of the same parent.
inline bool isOptionType(int type) {
    return type == ItemType::OptionToggle || type == ItemType::MenuOption ||
           isOptionButtonType(type);
}
// Items whose value the user types; the editing helpers act on these only.
inline bool isTextEntryType(int type) {
    return type == ItemType::TextEntry || type == ItemType::Text || type == ItemType::Number ||
           type == ItemType::TextDropDown;
}

}  // namespace qm::ui
