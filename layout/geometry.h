// Where the main window shows a test: the question and statement labels and
// the option buttons, in client pixels. The runs place the widgets by these
// numbers and the bank checker measures texts against them.
#pragma once

namespace layout {

// Both labels wrap their captions at this width.
inline constexpr int kLabelWidth = 900;
inline constexpr int kQuestionTop = 24;    // Label1
inline constexpr int kStatementTop = 144;  // Label2

inline constexpr int kOptionButtonHeight = 35;
inline constexpr int kOptionButtonStep = 50;  // from one button's top to the next

// General test: option j has its top at kGeneralOptionsTop + kOptionButtonStep * j.
inline constexpr int kGeneralOptionsTop = 250;
inline constexpr int kGeneralOptionLeft = 250;
inline constexpr int kGeneralOptionWidth = 500;

// Topic tasks: the same with their own origin; question 6 has the longest
// options and its buttons start further left.
inline constexpr int kTopicOptionsTop = 270;
inline constexpr int kTopicOptionLeft = 300;
inline constexpr int kTopicWideQuestion = 6;
inline constexpr int kTopicWideOptionLeft = 50;
inline constexpr int kTopicOptionWidth = 1000;

inline constexpr int kGeneralFirstOptionTop = kGeneralOptionsTop + kOptionButtonStep;
inline constexpr int kTopicFirstOptionTop = kTopicOptionsTop + kOptionButtonStep;

}  // namespace layout
