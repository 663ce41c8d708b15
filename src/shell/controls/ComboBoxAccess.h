#pragma once
// Drop-down lists that a screen reader names by their labels. On Linux Qt
// names a combo box by its current item (a label is left to the relations,
// which a reader does not always follow), so a list of files was read as
// "ring.mp3 <C:\Nokia\Sounds>" with nothing to say what it chooses. UI
// thread only.

class QComboBox;
class QWidget;

// `combo` reads as a combo box named by its accessible name, else by the
// caption of the label whose buddy it is; its current item is its value.
// Qt's combo box reading stays for every list not named here.
void NameComboBoxByLabel(QComboBox *combo);

// Every combo box inside `root` that is not editable, as above: a list the
// user types into keeps Qt's reading.
void NameComboBoxesByLabels(QWidget *root);
