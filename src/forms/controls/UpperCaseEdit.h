#pragma once

class QLineEdit;

// Gives an edit box the upper-case style: letters typed into it show and
// stay in upper case, with the cursor where it was. Text set by the program
// is left as it is; forms upper-case what they read where the screen says so.
void SetUpperCaseStyle(QLineEdit* edit);
