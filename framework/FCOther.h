// Abstract base of records filed by an item number (measures, staves and
// staff specs). It adds nothing of its own; __FCNoInciOther gives the item
// operations.
#pragma once

#include "framework/FCBaseData.h"

class __FCOther : public __FCBaseData {};
