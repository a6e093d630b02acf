/*
 * Holds fixed texts as views of string literals, which stay valid for the whole run, with one
 * shared definition however many files include them.
 */
#pragma once
#include <string_view>

namespace vlrs {

// Texts of the send form that more than one of its files shows.
inline constexpr std::string_view kNoWorkbookText = "Work book does not exit. Please check";
// SenderIdIsValid accepts this ID without looking at the account's list, and compares it case by
// case.
inline constexpr std::string_view kDefaultSenderId = "VuzaDOZ";
inline constexpr std::string_view kMsgNamePlaceholder = "Enter Msg Name";

// Differs from kLabel1Ungrouped only in "Ex:" against "Ex:-", so the two are not duplicates.
inline constexpr std::string_view kLabel1Design =
    "Select Column Name to replace the text with value in that column. for  Ex: Dear #B# where B is the "
    "column which contains names of all recepients.";
inline constexpr std::string_view kLabel1Ungrouped =
    "Select Column Name to replace the text with value in that column. for  Ex:- Dear #B# where B is the "
    "column which contains names of all recepients.";
inline constexpr std::string_view kLabel1Grouped =
    "More Than One Record Can Be Grouped In To Single SMS. Ex :- If client X has 3 transactions on its "
    "name then X will receive only one SMS with all three transactions clubbed in it.";
// The example is valid input for ParseRowRanges: 18 rows plus 9 rows give a list of 27.
inline constexpr std::string_view kLabel5Rows =
    "Enter either start, end rows OR enter the range of Rows. For Ex: 2-19, 27-35";
inline constexpr std::string_view kLabel5Clock =
    "Make Sure That Your System's Clock (Date and Time) Is Set Correctly.";

}  // namespace vlrs
