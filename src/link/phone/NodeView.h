#pragma once
// TNodeView: what a node of a section shows in the phone tree beyond the
// caption and picture it stores. Each section fills it for its own nodes
// through a function beside its node interface; the tree draws what it is
// given and learns nothing of the section.

#include <QString>

#include <optional>

struct TNodeView
{
    // Takes the stored caption's place: a fixed node whose caption follows
    // the language, a folder that shows its current name.
    std::optional<QString> Caption;
    // The count drawn after the caption in the counts' colour, such as
    // "(5, 2)"; unset: the node shows no count.
    std::optional<QString> Count;
    bool Bold = false;
    // The picture left of the node's own (a folder open or closed, a
    // drive); -1 for none.
    int StateImage = -1;
    // The node holds changes the phone has not got yet; the tree marks it
    // when the user wants changes marked.
    bool Changed = false;
};

