// The side guide rod (sheet 2). It has no assembly part view: the assembly drawing draws the
// rods itself from the sizes of sheet 2.
#pragma once
