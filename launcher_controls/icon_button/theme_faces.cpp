/*
 * Turns a theme number into its paint function through a constant table whose first entry is theme
 * 1, so theme 5 reads kPainters[4].
 */
#include "launcher_controls/icon_button/theme_faces.h"

namespace launcher_controls::icon_button {

ThemeFacePainter ThemePainter(int32_t theme) {
    static constexpr ThemeFacePainter kPainters[] = {&PaintTheme1, &PaintTheme2, &PaintTheme3,
                                                     &PaintTheme4, &PaintTheme5, &PaintTheme6,
                                                     &PaintTheme7, &PaintTheme8, &PaintTheme9};
    // The range test guards the index: 0 and 10 never reach the table.
    return theme >= 1 && theme <= 9 ? kPainters[theme - 1] : nullptr;
}

}  // namespace launcher_controls::icon_button
