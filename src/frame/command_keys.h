#pragma once
// The toolbar and menu command keys, one definition each. The toolbar table
// in control_bar.cpp builds its buttons from these, and every screen that
// answers a command compares against the same constant, so a key renamed
// here cannot leave a button that nothing answers.
namespace orv::cmd {

inline constexpr char Simple[] = "c_simple";
inline constexpr char Advanced[] = "c_advanced";
inline constexpr char Print[] = "c_print";
inline constexpr char Datasheet[] = "c_datasheet";
inline constexpr char WebLinksButton[] = "c_web_ql";
inline constexpr char WebLink[] = "c_web";
inline constexpr char Help[] = "c_help";
inline constexpr char About[] = "c_about";
inline constexpr char Update[] = "c_update";
inline constexpr char Previous[] = "c_previous";
inline constexpr char Next[] = "c_next";
inline constexpr char BrowseCalculation[] = "c_browsecalc";
inline constexpr char ZoomIn[] = "c_zoom_in";
inline constexpr char ZoomOut[] = "c_zoom_out";
inline constexpr char ExportSchematic[] = "c_export_schematic";
inline constexpr char ExportBom[] = "c_export_bom";

}  // namespace orv::cmd
