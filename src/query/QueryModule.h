#pragma once

// Makes the query studio reachable: its scene on the segues "QUERY_STUDIO" and "Query", the six query
// data controllers by name, and the SQL key strip for the keyboard accessory.
void registerQueryModule();
