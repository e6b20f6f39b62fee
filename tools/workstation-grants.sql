-- The rights of a workstation's login role in one base on the server, given
-- by the role that made or restored the base, connected to that base:
--   psql -h dbhost -U payroll -d demo -v role=clerk -f tools/workstation-grants.sql
-- Every restore makes a new database: its rights are given again after it.
GRANT CONNECT ON DATABASE :"DBNAME" TO :"role";
GRANT USAGE ON SCHEMA dbo TO :"role";
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA dbo TO :"role";
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA dbo TO :"role";
