// Guards the key value of a key given as fifths and mode, as both score
// formats make it: the signed count of accidentals in the low byte, the
// minor mode in bit 8.
#include <gtest/gtest.h>

#include "hostprogram/model/KeyCode.h"

namespace hostprogram {
namespace {

TEST(KeyCode, FromFifthsCarriesCountAndMinorMode) {
  EXPECT_EQ(KeyCode::FromFifths(0, false), 0x0000);
  EXPECT_EQ(KeyCode::FromFifths(-3, false), 0x00FD);
  EXPECT_EQ(KeyCode::FromFifths(3, true), 0x0103);
  EXPECT_EQ(KeyCode::FromFifths(-1, true), 0x01FF);
}

}  // namespace
}  // namespace hostprogram
