/*
 * Wording that the fill form and its progress window show, together with one mark that is searched
 * for in error descriptions.
 */
#pragma once
#include <string_view>

namespace vlrs {

inline constexpr std::string_view kBrowseOnlyExcelText = "Browse only MS-Excel file";
inline constexpr std::string_view kNoWorkbookText = "Work book does not exit. Please check";
// Ends in a space because the row's digits are appended directly to it.
inline constexpr std::string_view kFetchingCaption = "Please wait - Fetching Record : ";
inline constexpr std::string_view kFillingCaption = "Please wait - Filling Record : ";
// Appended, after two line feeds each, to the description of a "disconnected" error of the fill.
inline constexpr std::string_view kSheetInUseText =
    "Description: Sheet containing mobilenumbers is already in use.";
inline constexpr std::string_view kReselectText = " Please click on Browse button to reselect the Sheet!!! ";
// Matched with its exact letter case anywhere in a description; a match also makes a browse
// replace the source application.
inline constexpr std::string_view kDisconnectedMark = "disconnected";
inline constexpr std::string_view kNoSourceText =
    "Sheet containing mobilenumbers is not selected. Please click on Browse button to select the Sheet!!!";
inline constexpr std::string_view kNoPairsText =
    "The source sheet has no client ID with a mobile number. Please check the selected sheet and columns.";
inline constexpr std::string_view kNoSourceInstanceText =
    "The spreadsheet application for the mobile numbers sheet cannot be started.";

}  // namespace vlrs
