// The widget views live in this folder.
