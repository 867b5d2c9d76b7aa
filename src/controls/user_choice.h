#pragma once

#include <functional>

class QComboBox;

// The position of the entry the user chose in box, -1 when none is: a text typed over the chosen
// entry counts as no choice.
int chosenIndex(const QComboBox *box);

// Keeps the choice of a box over a shared model the user's own whatever changes the model: when
// the chosen entry goes, the box chooses none instead of a neighbour and lost runs; rows that
// arrive in a box with nothing chosen (or a reset) leave it so, with its text, instead of choosing
// the first. Call it once the box has its model.
void keepTheUsersChoice(QComboBox *box, std::function<void()> lost = {});
