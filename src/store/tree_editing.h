#pragma once

// The tree's popup menu, by tag: 0 new section, 1 new subsection, 2 move up, 3 move down,
// 4 cut, 5 paste, 6 delete.
void EditTree(int tag);
// SET_DATA: gives the selected childless subsection the kind chosen in the data kind box.
void SetNodeData();
