#include "app/data/ParameterTable.h"

#include <charconv>
#include <cstring>

#include "app/data/DesignParams.h"

namespace {
constexpr const char* kTriangular = "Треугольная";
constexpr const char* kSquare = "Квадратная";
constexpr const char* kYes = "Да";
constexpr const char* kNo = "Нет";
}  // namespace

// Constant-initialised: other files' start-up code may read it.
constinit const ParameterRow kParameterRows[kParameterRowCount] = {
    {"[B1] Диаметр ножки", "12", 12, 16, 0, 0, "b1.bmp", " Диаметр ножки крепления \n Min: 12, Max: 16", "B1", &B1, {}},
    {"[B2] Максимально допустимое раздвижение ножек разных баз", "200", 200, 300, 0, 0, "b2.bmp",
     " Максимально допустимое раздвижение ножек \n разных баз \n Min: 200, Max: 300", "B2", &B2, {}},
    {"[B3] Минимально допустимое раздвижене ножек разных баз", "200", 200, 0, 0, 2, "b3.bmp",
     " Минимально допустимое раздвижение ножек \n разных баз \n Min: 200, Max: [B2]", "B3", &B3, {}},
    {"[B4] Текущее расстояние между ножками разных баз", "200", 0, 0, 3, 2, "b4.bmp",
     " Текущее расстояние между ножками разных баз \n Min: [B3], Max: [B2]", "B4", &B4, {}},
    {"[B5] Расстояние между ножками одной базы", "120", 120, 180, 0, 0, "b5.bmp",
     " Расстояние между ножками одной базы \n Min: 120, Max: 180", "B5", &B5, {}},
    {"[B6] Диаметр боковых направляющих стержней", "12", 12, 16, 0, 0, "b6.bmp",
     " Диаметр боковых направляющих стержней \n Min: 12, Max: 16", "B6", &B6, {}},
    {"[B7] Диамет центрального направляющего стержня", "12", 12, 16, 0, 0, "b7.bmp",
     " Диаметр центрального направляющего стержня \n Min: 12, Max: 16", "B7", &B7, {}},
    {"[B8] Ширина зажима", "200", 200, 240, 0, 0, "b8.bmp", " Ширина зажима \n Min: 200, Max: 240", "B8", &B8, {}},
    {"[B9] Диаметр маховиков зажима", "26", 26, 32, 0, 0, "b9.bmp", " Диаметр маховиков зажима \n Min: 26, Max: 32",
     "B9", &B9, {}},
    {"[B10] Высота маховиков зажима", "16", 16, 20, 0, 0, "b10.bmp", " Высота маховиков зажима \n Min: 16, Max: 20",
     "B10", &B10, {}},
    {"[B11] Диаметр центрального отверстия в зажиме", "10", 10, 16, 0, 0, "b11.bmp",
     " Диаметр центрального отверстия в зажиме \n Min: 10, Max: 16", "B11", &B11, {}},
    {"[B12] Высота ножки", "60", 60, 80, 0, 0, "b12.bmp", " Высота ножки \n Min: 60, Max: 80", "B12", &B12, {}},
    {"[B13] Толщина планок зажима", "4", 4, 6, 0, 0, "b13.bmp", " Толщина планок зажима \n Min: 4, Max: 6", "B13",
     &B13, {}},
    {"[B14] Расстояние между внутренними кромками зажима", "18", 18, 24, 0, 0, "b14.bmp",
     " Расстояние между внутренними кромками \n планок зажима \n Min: 18, Max: 24", "B14", &B14, {}},
    {"[B15] Диаметр маховика на центральном направляющем стержне", "48", 48, 64, 0, 0, "b15.bmp",
     " Диаметр маховика на центральном \n направляющем стержне \n Min: 48, Max: 64", "B15", &B15, {}},
    {"[B16] Высота маховика на центральном направляющем стержне", "20", 20, 26, 0, 0, "b16.bmp",
     " Высота маховика на центральном \n направляющем стержне \n Min: 20, Max: 26", "B16", &B16, {}},
    {"[B17] Ширина базы закрепления зажима", "60", 60, 80, 0, 0, "b17.bmp",
     " Ширина базы закрепления зажима \n Min: 60, Max: 80", "B17", &B17, {}},
    {"[V1] Форма зажима", kTriangular, 0, 0, 0, 0, "v1_triangle.bmp", " Форма зажима", "V1", &V1,
     {kTriangular, kSquare}},
    {"[V2] Рассчитвать отверстие в прижимной части зажима", kYes, 0, 0, 0, 0, "v3.bmp",
     " Рассчитывать отверстие в прижимной части зажима", "V2", &V2, {kYes, kNo}},
    {"[V3] Рассчитывать скосы в базах ножек", kYes, 0, 0, 0, 0, "v2.bmp", " Рассчитывать скосы в базах ножек", "V3",
     &V3, {kYes, kNo}},
};

ParameterValues StartParameterValues() {
    ParameterValues values{};
    for (int i = 0; i < kNumberRowCount; ++i) {
        const char* text = kParameterRows[i].startValue;
        std::from_chars(text, text + std::strlen(text), values.b[i]);
    }
    for (int i = 0; i < kOptionRowCount; ++i) {
        const ParameterRow& row = kParameterRows[kNumberRowCount + i];
        values.v[i] = std::strcmp(row.startValue, row.options[0]) == 0 ? 1.0 : 0.0;
    }
    return values;
}

void ApplyParameterValues(const ParameterValues& values) {
    for (int i = 0; i < kNumberRowCount; ++i) *kParameterRows[i].global = values.b[i];
    for (int i = 0; i < kOptionRowCount; ++i) *kParameterRows[kNumberRowCount + i].global = values.v[i];
}
