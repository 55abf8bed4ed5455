#pragma once
// The names of the program's windows, one definition each. A window is found
// in the FormRegistry by this name (without regard to case); database rows,
// projects and history address its values as "window, control" with it.
namespace orv::window {

inline constexpr char Simple[] = "Simple";
inline constexpr char Advanced[] = "Advanced";
inline constexpr char Inductor[] = "Inductor";
inline constexpr char Transformer[] = "Transformer";
inline constexpr char Calculator[] = "Calculator";
inline constexpr char GraphOperatingPoints[] = "GraphOperatingPoints";
inline constexpr char GraphTimeDomain[] = "GraphTimeDomain";
inline constexpr char EditUserData[] = "EditUserData";
// The five picture viewers.
inline constexpr char ImageLres[] = "image_lres";
inline constexpr char ImagePfc[] = "image_pfc";
inline constexpr char ImageSchematic[] = "image_schematic";
inline constexpr char ImageTransformer[] = "image_transformer";
inline constexpr char ImageBalanceTransformer[] = "image_balancetransformer";
// The program's own windows and boxes.
inline constexpr char SplashScreen[] = "SplashScreen";
inline constexpr char Configure[] = "configure";  // the options
inline constexpr char About[] = "About";
inline constexpr char PleaseWait[] = "PleaseWait";
inline constexpr char MissingFields[] = "MissingFields";
inline constexpr char BrowserForm[] = "browser_form";  // the item browser
// The component calculation's windows.
inline constexpr char ProgressScreen[] = "ProgressScreen";
inline constexpr char BillOfMaterials[] = "bill_of_materials";
inline constexpr char ValidateSchematic[] = "ValidateSchematic";
inline constexpr char DebugUtils[] = "DebugUtils";  // the developer tools
inline constexpr char TextfileViewer[] = "TextfileViewer";
inline constexpr char TextfileFind[] = "TextfileFind";
// The time-domain graph's RCL value box.
inline constexpr char TimeDomainRcl[] = "TimeDomainRCL";

}  // namespace orv::window
