// Captions that stand beside their option buttons choose them when clicked, as the buttons do.
#pragma once

#include <array>

class Form1;

struct CaptionOf {
    const char *label;
    const char *option;
};
// The response sources of the plan run: each narrow option button is named by the label beside it.
inline constexpr std::array<CaptionOf, 4> kOptionCaptions{
    {{"Label59", "Option1"}, {"Label30", "Option2"}, {"Label60", "Option3"}, {"Label80", "Option4"}}};

void connectCaptions(Form1 &f);
