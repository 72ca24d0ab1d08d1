// Abstract base of the staff record classes: item records with a text field
// and the addresses of the record's fields, which the concrete classes give
// for the layout of the running host.
#pragma once

#include <cstdint>

#include "framework/FCNoInciOther.h"
#include "framework/FCString.h"

class __FCStaffBase : public __FCNoInciOther {
 public:
  // Each accessor gives the address of one field inside the record storage,
  // or null where the running host's layout lacks the field.
  virtual uint8_t* FieldAt114() = 0;
  virtual uint8_t* FlagsWord() = 0;
  virtual uint8_t* FieldAt10() = 0;
  virtual uint8_t* FieldAt4() = 0;
  virtual uint8_t* FieldAt72() = 0;
  virtual uint8_t* FieldAt20() = 0;
  virtual uint8_t* FieldAt44() = 0;
  virtual uint8_t* FieldAt132() = 0;
  virtual uint8_t* FieldAt134() = 0;
  virtual uint8_t* FieldAt32() = 0;
  virtual uint8_t* FieldAt30() = 0;
  virtual uint8_t* FieldAt12() = 0;
  virtual uint8_t* FieldAt40() = 0;
  virtual uint8_t* FieldAt46() = 0;
  virtual uint8_t* FieldAt0() = 0;
  virtual uint8_t* FieldAt18() = 0;
  virtual uint8_t* FieldAt2() = 0;
  virtual uint8_t* FieldAt16() = 0;
  virtual uint8_t* FieldAt14() = 0;
  virtual uint8_t* FieldAt36() = 0;
  virtual uint8_t* FieldAt24() = 0;
  virtual uint8_t* FieldAt28() = 0;
  virtual uint8_t* FieldAt34() = 0;
  virtual uint8_t* FieldAt26() = 0;

 protected:
  // Made empty by its own constructor; nothing here reads or changes it.
  FCString textField;
};
