// Placeholder until the geometry toolkit lands.
