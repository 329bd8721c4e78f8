#pragma once

// The names the TFS module's files share: screen ids, server-side types and the toolbar buttons its
// actions answer.
namespace TFSNames {

inline constexpr const char* Collection = "SCREEN_TFS_COLLECTION_ID";
inline constexpr const char* Project = "SCREEN_TFS_PROJECT_ID";
inline constexpr const char* SourceControl = "SCREEN_TFS_SOURCE_CONTROL_ID";
inline constexpr const char* SourceViewer = "SCREEN_TFS_SOURCE_ID";

inline constexpr const char* ServerType = "Quorral.Bridge.TFS.Server, Quorral.Bridge.TFS";
inline constexpr const char* QueryType = "Quorral.Bridge.TFS.Query, Quorral.Bridge.TFS";
inline constexpr const char* WorkItemType = "Quorral.Bridge.TFS.WorkItem, Quorral.Bridge.TFS";
inline constexpr const char* BuildType = "Quorral.Bridge.TFS.Build, Quorral.Bridge.TFS";
inline constexpr const char* ChangesetType = "Quorral.Bridge.TFS.Changeset, Quorral.Bridge.TFS";
inline constexpr const char* BranchType = "Quorral.Bridge.TFS.Branch, Quorral.Bridge.TFS";

inline constexpr int UndoButton = 19;
inline constexpr int CheckinButton = 20;
inline constexpr int CheckoutButton = 21;

} // namespace TFSNames
