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

// The boxes, each with the labels that caption it, left to right: the box's accessible name is
// their texts as the window shows them (accessibility.h), which a message about the box names.
struct BoxCaption {
    const char *box;
    std::array<const char *, 2> labels; // the second may be null
};
inline constexpr std::array<BoxCaption, 22> kBoxCaptions{{
    {"Text41", {"Label68", nullptr}}, {"Text45", {"Label68", "Label72"}},
    {"Text42", {"Label69", nullptr}}, {"Text46", {"Label69", "Label73"}},
    {"Text43", {"Label70", nullptr}}, {"Text47", {"Label70", "Label74"}},
    {"Text44", {"Label71", nullptr}}, {"Text48", {"Label71", "Label75"}},
    {"Text2", {"Label2", nullptr}},   {"Text9", {"Label2", "Label15"}},
    {"Text3", {"Label3", nullptr}},   {"Text4", {"Label50", nullptr}},
    {"Text26", {"Label57", nullptr}}, {"Text39", {"Label63", nullptr}},
    {"Text40", {"Label66", nullptr}}, {"Text6", {"Label64", nullptr}},
    {"Text16", {"Label17", nullptr}}, {"Text1", {"Label20", nullptr}},
    {"Text5", {"Label58", nullptr}},  {"Text12", {"Label25", nullptr}},
    {"Text7", {"Label22", nullptr}},  {"Text8", {"Label23", nullptr}},
}};

void connectCaptions(Form1 &f);
