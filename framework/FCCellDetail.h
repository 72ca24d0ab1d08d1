// Abstract base of records that belong to one cell (one measure on one
// staff), keyed by staff and measure.
#pragma once

#include "framework/FCBaseData.h"

class __FCCellDetail : public __FCBaseData {};
