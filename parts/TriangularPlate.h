// The sizes the clamp's triangular plates (clamp base, pressing part) have in common.
#pragma once

#include <cmath>

// The double nearest one third: the distance of the triangular plate's centre from its straight
// side is its height times this.
constexpr double kOneThird = 0.3333333333333333;
// Corner angles of the triangular plate's fillets, the doubles nearest 2pi/3 and 4pi/3.
constexpr double kTwoThirdsPi = 2.0943951023931953;
constexpr double kFourThirdsPi = 4.1887902047863905;

// The distance between two neighbouring fillet centres of the triangular plate of height
// `height` with fillets of radius 12: the sharp triangle's side, less the two fillet tangent
// lengths 12·sqrt(3) at its ends.
inline double TriangularCornerSpacing(double height) {
    return (height + 12) * 2 / std::sqrt(3.0) - std::sqrt(432.0) * 2;
}
