#pragma once

#include <cstdint>
#include <functional>
#include <span>

class CVBaseFrm;

// One form type: the class of its form and the dialog template it is built on.
struct FormTypeRow {
  std::uint16_t formType;
  const char* className;
  int templateId;
  // Makes the form; null while the screen's form is not part of the program
  // yet, and then the screen shows the plain base form with its title.
  CVBaseFrm* (*create)();
};

// The one list of form types (1 to 84). The edit mode builds the current
// screen's form from it and printing builds the forms it prints.
class ScreenFactory {
 public:
  static std::span<const FormTypeRow> Table();
  // The row of a form type, null for 0, 43, numbers above 84 and numbers no row has.
  static const FormTypeRow* Find(std::uint16_t formType);
  // The form of a form type, made on the heap; the plain base form on
  // template 135 for a form type without a form of its own.
  static CVBaseFrm* Create(std::uint16_t formType);

  // Tests put forms of their own on form types: a maker that returns null
  // leaves the form type to the table. An empty function removes it.
  using TestMaker = std::function<CVBaseFrm*(std::uint16_t formType)>;
  static void SetTestMaker(TestMaker maker);
};
