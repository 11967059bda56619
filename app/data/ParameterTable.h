// The twenty design parameters as the grid shows them, the project file keeps them and the run
// hands them to the sheets: one row each, in grid order (grid row 1 is B1, row 20 is V3).
#pragma once

// One row of the parameter grid. A number row is tested against its range; rows 3 and 4 take a
// bound from the value standing in another row instead. An option row is a pick list whose
// first text gives its global 1.0 and any other text 0.0.
struct ParameterRow {
    const char* key;         // the key text (grid column 0)
    const char* startValue;  // the value of a new project, also the project file's default
    double min;              // permitted range, inclusive (number rows)
    double max;
    int minRow;              // grid row whose value is the lower bound instead of `min` (0: none)
    int maxRow;              // grid row whose value is the upper bound instead of `max` (0: none)
    const char* picture;     // picture file of Graphics/
    const char* hint;        // text of the hint line
    const char* projectKey;  // key in the project file
    double* global;          // the global the run fills: B1 ... B17, V1 ... V3
    const char* options[2];  // an option's pick list: the text for 1.0, then the one for 0.0
};

constexpr int kParameterRowCount = 20;
// Rows 1 to 17 are numbers, rows 18 to 20 options.
constexpr int kNumberRowCount = 17;
constexpr int kOptionRowCount = kParameterRowCount - kNumberRowCount;

extern const ParameterRow kParameterRows[kParameterRowCount];

// A value for each global: B1 ... B17, then V1 ... V3.
struct ParameterValues {
    double b[kNumberRowCount];
    double v[kOptionRowCount];
};

// The start values of a new project as numbers (an option at its first text is 1.0).
ParameterValues StartParameterValues();
// Writes the values into the globals B1 ... B17 and V1 ... V3.
void ApplyParameterValues(const ParameterValues& values);
